// The posting of the periodic payroll movement (MLQ) of the periods in GLO.QCN into the
// accounting movement (MCN): per period the calendar checks, the earlier posting replaced,
// and one line per movement row and concept-to-account rule.
#include "legal/posting/contmlq.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/puc.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "legal/posting/kernel.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

DEMLA::PostingRun g_last;

constexpr const char* kPrefix = "OJO ERROR ";

std::string up(const std::string& v) {
    return rt::upper(rt::clip(v));
}

struct ContMlq {
    // The request.
    std::string MNJCBTE = "3", COMPROBANTE, OTRAMND, MNDDES;
    double TASACAM = 0;
    bool OTRMND = false;
    // The parameters as read, by key.
    std::map<std::string, std::string> params;
    std::string FTRANS = "P";
    int debug = 0;
    // The rules of the posting, as read.
    std::vector<rt::RecordSnapshot> QCCU;
    std::vector<std::string> QCPTO;
    // The line in preparation.
    std::string especie, CPTORET, line_cco, CAMPOEMP, CAMPOMLQ, line_concept, line_account;
    std::uint8_t salin = 0;
    int DIFER = 0;
    double vlr_cta = 0, line_hours = 0, line_base = 0, line_factor = 0;
    std::string line_side, account_name;
    std::string claimant;  // the garnishment claimant of the line, when split by claimant
    bool deferral = false;
    std::string docto_ref;
    // The period being posted.
    DEMLA::PostedPeriod* current = nullptr;
    bool period_failed = false;

    std::string param(const char* key) const {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }

    void read_parameters() {
        for (const posting::Parameter& p : posting::payroll_parameters()) {
            std::string key = p.key;
            if (key == "TOSK:FTRANS") key += GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
            params[p.key] = rt::clip(LEERVSV(key, 0, p.description, p.type, p.def));
        }
        debug = static_cast<int>(rt::to_number(param("Demla:DebugMLQMCN")));
        if (is_web_host()) {
            trace_line(" Demla:DebugMLQMCN " + std::to_string(debug) + " Demla:DebugMLQXemp " +
                       param("Demla:DebugMLQXemp"));
        }
    }

    // The request's fields by their byte offsets.
    void unpack(std::string_view in) {
        std::string s(in);
        if (s.size() < 39) s.resize(39, ' ');
        TOSK::MOD.ANO_A = rt::clip(s.substr(0, 4));
        TOSK::MOD.MES_M = rt::clip(s.substr(4, 2));
        MNJCBTE = rt::clip(s.substr(6, 1));
        COMPROBANTE = rt::clip(s.substr(7, 20));
        OTRAMND = rt::clip(s.substr(27, 1));
        std::memcpy(&TASACAM, s.data() + 28, sizeof(double));
        MNDDES = rt::clip(s.substr(36, 3));
    }

    bool refuse(const std::string& text) {
        trace_line(text);
        g_last.refusal = text;
        return false;
    }

    bool web_checks(std::string_view request) {
        if (GLO.QCN.records() == 0) return refuse(" Tabla de Nominas a Contabilizar no existe");
        unpack(request);
        if (TOSK::MOD.ANO_A.blank()) return refuse(" Año de contabilizacion no existe");
        if (TOSK::MOD.MES_M.blank()) return refuse(" Mes de contabilizacion no existe");
        if (up(MNJCBTE) != "3" && rt::clip(COMPROBANTE).empty())
            return refuse(" Se requiere el comprobante");
        if (up(param("Demla:ContOtrmnd")) == "S" && OTRMND) {
            if (TASACAM == 0) return refuse(" Indico otra Moneda de Indicar la Tasa de Cambio");
            if (MNDDES.empty()) return refuse(" Indico otra Moneda de la moneda Origen");
        }
        GLO.QCN.sort([](const QcnEntry& a, const QcnEntry& b) {
            return data::posting_period_key(a) < data::posting_period_key(b);
        });
        return true;
    }

    bool sql_failed(const std::string& statement) {
        if (!posting::statement_failed(kPrefix, statement)) return false;
        period_failed = true;
        return true;
    }

    void load_rules() {
        QCCU.clear();
        std::string sql = " SELECT * FROM CCU WHERE ";
        if (up(MNJCBTE) == "1") sql += " CCU.COMPROBANTE = " + FNSQLFMT(COMPROBANTE) + " AND ";
        sql += " CCU.TP_FTE = " + FNSQLFMT("L") + " AND " + " CCU.IDF_PRV = " + FNSQLFMT("N") +
               " ORDER BY CCU.CONCEPTO,CCU.CUENTA";
        if (debug) trace_line(" FILTRADO CCU " + sql);
        if (!CCU.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (CCU.next()) QCCU.push_back(CCU.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        if (debug) trace_line(" RECORDS(QCCU) " + std::to_string(QCCU.size()));
    }

    // The run over the periods of the queue.
    void run() {
        g_last.ran = true;
        load_rules();
        posting::post_queued_periods(
            g_last.periods, [&](const QcnEntry& e, DEMLA::PostedPeriod& period) {
                current = &period;
                FTRANS = rt::clip(LEERVSV("TOSK:FTRANS" + e.TIPO_NOM.clip() + e.CLASE_NOM.clip(), 0,
                                          "FECHA DE TRANSACCION", "Alfanumerica", "P"));
                if (debug) {
                    trace_line("Inicia  Para el Periodo Contable " + GLO.CIAUSR.clip() +
                               TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() + " Nomina " +
                               e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + " Periodo " + e.ANO.clip() +
                               e.MES.clip() + e.PERIODO.clip());
                }
                if (!posting::calendar_checks(&current->notes)) {
                    // A period that cannot be posted is a failure of the run.
                    rt::count_failure();
                    trace_line("Periodo CON ERRORES  PERIODO " + e.ANO.clip() + e.MES.clip() +
                               e.PERIODO.clip() + " NO PROCESADO");
                    posting::blank_period_globals();
                    return false;
                }
                return period_step();
            });
    }

    std::string earlier_condition() const {
        std::string sql = " MCN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " And " +
                          " MCN.CLASE_NOM  = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " And " +
                          " MCN.ANO_N      = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                          " MCN.MES_N      = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                          " MCN.PERIODO_N  = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
                          " MCN.ANO        = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                          " MCN.MES        = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
                          " MCN.DOCTO_REF  = " + FNSQLFMT(docto_ref);
        if (up(MNJCBTE) == "1") sql += " AND  MCN.COMPROBANTE  = " + FNSQLFMT(COMPROBANTE);
        return sql;
    }

    // The number of lines of the earlier posting; -1 when the count failed.
    long earlier_lines() {
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + earlier_condition();
        trace_line("FILTRADO MCN " + rt::clip(sql));
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            sql_failed(sql);
            return -1;
        }
        return static_cast<long>(rt::to_number(WDUM.C1.clip()));
    }

    // One good payroll period: the earlier posting, then the new lines, all or nothing.
    bool period_step() {
        // The calendar checks left the period's CPR row in the buffer: its tenth condition
        // makes the period post to the rules' deferred accounts.
        deferral = !CPR.CON_PER_10.blank();
        docto_ref = GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
        period_failed = false;
        rt::Transaction t;
        if (!t.active()) {
            sql_failed("BEGIN");
            return false;
        }
        const long earlier = earlier_lines();
        if (earlier < 0) return false;
        if (earlier > 0 && !is_web_host()) {
            if (!rt::go_on("Borra Contabilizacion - Continua?", "Contabilizacion Existe",
                           rt::Icon::Question, rt::Buttons::OkNo)) {
                rt::notice("Contablizacion Existe y no la Borro", "Proceso No Realizado",
                           rt::Icon::Hand);
                current->notes.push_back("Contablizacion Existe y no la Borro");
                return false;
            }
        }
        if (earlier > 0) {
            if (debug) trace_line(" Procesa el bloque Nro 1 del Mcn Para el Borrado");
            const std::string sql = "DELETE FROM MCN  WHERE " + earlier_condition();
            if (!MCN.send_sql(sql) && sql_failed(sql)) return false;
            const long left = earlier_lines();
            if (left != 0) {
                if (left > 0) {
                    const std::string text =
                        " La contabilizacion anterior del periodo no se pudo borrar: " +
                        std::to_string(left) + " lineas quedan; periodo no procesado";
                    trace_line(text);
                    current->notes.push_back(text);
                    rt::count_failure();
                }
                return false;
            }
            current->deleted = earlier;
        }
        if (debug) trace_line(" Despues de borrar el Mcn");
        VSY.clear();
        if (VSY.send_sql("SELECT * FROM VSY")) {
            if (!VSY.next()) VSY.clear();
        }
        rt::clear_error();
        concept_list();
        if (period_failed) return false;
        if (QCPTO.empty()) trace_line("        PERIODO DE NOMINA SIN MOVIMIENTO ");
        rule_loop();
        if (period_failed || rt::storage_failed()) return false;
        if (!t.commit()) {
            sql_failed("COMMIT");
            current->written = 0;
            return false;
        }
        return true;
    }

    void concept_list() {
        QCPTO.clear();
        const std::string sql = "SELECT DISTINCT MLQ.CONCEPTO FROM MLQ  WHERE  MLQ.TIPO_NOM = " +
                                FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
                                " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
                                " MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                                " MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                                " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.clip());
        if (debug) trace_line(" CARGACPT FILTRADO " + sql);
        rt::set_clipboard(sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (WDUM.next()) QCPTO.push_back(WDUM.C1.clip());
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        if (debug) trace_line(" RECORDS(QCPTO) " + std::to_string(QCPTO.size()));
    }

    bool has_movement(const std::string& code) const {
        for (const std::string& c : QCPTO) {
            if (c == code) return true;
        }
        return false;
    }

    void rule_loop() {
        for (const rt::RecordSnapshot& rule : QCCU) {
            if (period_failed || rt::storage_failed()) return;
            CCU.restore(rule);
            if (!has_movement(CCU.CONCEPTO.clip())) continue;
            CPT.clear();
            CPT.CONCEPTO = CCU.CONCEPTO.clip();
            if (!CPT.get(CPT.CPTLLAVE)) continue;
            especie.clear();
            const std::string kind = up(param("Demla:ContaEspecie"));
            if (kind == "S" || kind == "B") {
                especie = rt::clip(VARCPTGEN(CPT.CONCEPTO.str(), "No", "No", "Especie"));
            }
            TOSK::MOD.NMBTRB = "Contabilizando " + CCU.CONCEPTO.clip() + " " +
                               CPT.DESCRIPCION.clip() + " Especie ";
            if (up(CCU.TP_FTE.str()) == "L" && up(CCU.IDF_PRV.str()) == "N") MOV_LIQ();
        }
    }

    void MOV_LIQ() {
        CPTORET = rt::clip(VARCPTGEN(CPT.CONCEPTO.str(), "No", "No", "Tosk:CPTORET"));
        std::string sql =
            "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
            " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
            " MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
            " MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
            " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) + " AND ";
        if (rt::clip(especie).empty()) sql += " MLQ.ESTADO = " + FNSQLFMT(" ") + " AND ";
        sql += " MLQ.CONCEPTO = " + FNSQLFMT(CCU.CONCEPTO.clip()) +
               " ORDER BY MLQ.APELLIDO,MLQ.EMPLEADO";
        if (debug) trace_line(" FILTRO MLQ " + sql);
        // The rows are read first: the line making sends statements of its own.
        std::vector<rt::RecordSnapshot> rows;
        if (!MLQ.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (MLQ.next()) rows.push_back(MLQ.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            sql_failed(sql);
            return;
        }
        const rt::RecordSnapshot rule = CCU.snapshot();
        for (const rt::RecordSnapshot& row : rows) {
            if (period_failed || rt::storage_failed()) return;
            MLQ.restore(row);
            CCU.restore(rule);
            post_row();
        }
        CCU.restore(rule);
    }

    void post_row() {
        if (!rt::clip(especie).empty()) {
            const std::string wanted = up(especie) == "B" ? "2" : "1";
            if (MLQ.ESTADO.clip() != wanted) return;
        }
        EMP.clear();
        EMP.EMPLEADO = MLQ.EMPLEADO.clip();
        if (!EMP.get(EMP.EMPLLAVE)) return;
        line_cco = MLQ.CCOSTO.clip();
        structure_choice();
        const std::string ind = CCU.IND_CCO.clip();
        if (ind == "No") {
            line_cco.clear();
        } else if (ind == "Empleado") {
            line_cco = CAMPOEMP.empty() ? EMP.CCOSTO.clip() : CAMPOEMP;
        } else if (ind == "Movimiento") {
            if (!CAMPOMLQ.empty()) line_cco = CAMPOMLQ;
        } else if (ind == "Particular") {
            line_cco = CCU.CCOSTO.clip();
        }
        salin = 0;
        if (!param("Cta:Integral").empty() && EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip())
            salin = 1;
        line_concept = MLQ.CONCEPTO.clip();
        DIFER = 0;
        line_account = CCU.CUENTA.clip();
        if (!CCU.CUENTA_DIF.blank() && deferral) {
            DIFER = 1;
            line_account = CCU.CUENTA_DIF.clip();
        }
        if (DIFER == 0) {
            line_account = O_VERCPSRT(line_concept, line_account, line_cco, 0, "", "", salin, 0,
                                      "MLQ", static_cast<std::uint8_t>(debug > 0 ? 1 : 0));
        }
        if (rt::clip(line_account).empty()) return;
        vlr_cta = MLQ.VALOR;
        line_hours = MLQ.HORAS;
        line_base = MLQ.BASE;
        line_factor = MLQ.POR_BASE;
        line_side = CCU.TIPO.clip();
        line_handoff();
    }

    // The line, or one line per claimant of the row's garnishment.
    void line_handoff() {
        claimant.clear();
        if (up(param("Tosk:MLQDistrbEBM")) == "S") {
            std::vector<std::pair<std::string, double>> shares;
            std::string sql;
            if (!posting::garnishment_claimants(MLQ.EMPLEADO.clip(), CCU.CONCEPTO.clip(),
                                                MLQ.N_PRESTAMO.clip(), shares, sql)) {
                sql_failed(sql);
                return;
            }
            for (const auto& [who, value] : shares) {
                vlr_cta = value;
                line_hours = 0;
                claimant = who.empty() ? std::string(" ") : who;
                ADICIONARMCN();
            }
            if (!shares.empty()) return;
            claimant.clear();
        }
        ADICIONARMCN();
    }

    void structure_choice() {
        const posting::StructureLevel* l = posting::structure_level(CCU.ESTRUCTURA.clip());
        if (!l) return;
        CAMPOEMP = EMP.field_text(l->employee_field);
        CAMPOMLQ = MLQ.field_text(l->movement_field);
    }

    void account_description() {
        MCN.DESCRIPCION = "NOMINA ";
        account_name =
            posting::account_name(param("Mcn:DescripCta"), MCN.COD_CONTABLE.clip(), account_name);
        if (!rt::clip(account_name).empty()) MCN.DESCRIPCION = account_name;
        if (up(param("Tosk:GenDesNormal")) == "S") {
            MCN.DESCRIPCION = MCN.DESCRIPCION.clip() + " " + EMP.TIPO_NOM.clip() +
                              EMP.CLASE_NOM.clip() + " " + GLO.ANO.clip() + GLO.MES.clip() +
                              GLO.PRD.clip();
        }
    }

    void ASIGNANIT() {
        if (!claimant.empty()) {
            MCN.IDTERCERO = rt::clip(claimant);
            MCN.NIT = rt::clip(claimant);
            return;
        }
        const std::string ind = CCU.IND_TERCERO.str();
        if (ind == "N") {
        } else if (ind == "E") {
            std::string id, nit;
            posting::employee_third_party(id, nit);
            MCN.IDTERCERO = id;
            MCN.NIT = nit;
        } else {
            const std::string found =
                rt::clip(O_BUSCARTERCERO(CCU.NIT.clip(), param("Demla:CntMLQNit")));
            if (found.find('%') != std::string::npos) {
                // No entity found: the line keeps no third party, and the run says so.
                rt::count_failure();
            } else {
                MCN.IDTERCERO = found;
                MCN.NIT = found;
            }
        }
        if (rt::to_number(param("Tosk:NativaMCH")) == 1) MCN.IDTERCERO = MCN.NIT.clip();
        const std::string id = rt::clip(MCN.IDTERCERO.str());
        if (auto at = rt::upper(id).find("CHO"); at != std::string::npos)
            MCN.IDTERCERO = id.substr(0, at);
        const std::string nit = rt::upper(rt::clip(MCN.NIT.str()));
        if (auto at = nit.find("CHO"); at != std::string::npos) MCN.NIT = nit.substr(0, at);
    }

    void structure_copy() {
        const std::string mode = up(param("Demla:GenPrvDatMLQ"));
        if (mode == "S") {
            MCN.UBICACION = MLQ.UBICACION.str();
        } else if (mode == "T" || mode == "IG") {
            MCN.SUCURSAL = MLQ.SUC_CIA.clip();
            for (const char* f :
                 {"UBICACION", "AREA", "CCOSTO", "DPTO", "GRUPO", "SUBGRUPO", "SECCION", "NIVEL",
                  "DIVISION", "SUBDIVISION", "PROYECTO", "OFICIO", "TIPO_NOM", "CLASE_NOM",
                  "REL_SINDICAL", "REL_LABORAL", "CLASE_EMP", "CDG_CCF"}) {
                MCN.set_field_text(f, rt::clip(MLQ.field_text(f)));
            }
            MCN.SUCURSAL_G = MLQ.SUCURSAL.clip();
            if (mode == "IG") {
                if (MCN.UBICACION.blank()) MCN.UBICACION = EMP.UBICACION.clip();
                if (MCN.SUCURSAL.blank()) MCN.SUCURSAL = EMP.SUC_CIA.clip();
                if (MCN.COD_CONTABLE.clip() == "2505010101") {
                    MCN.CCOSTO = "";
                    MCN.PROYECTO = "";
                    MCN.AREA = "";
                }
                if (!MCN.PROYECTO.blank()) {
                    const auto x = O_TRAEDST_DTX("MCN", MCN.PROYECTO.clip(), "Proyecto");
                    const std::string area =
                        x == 1 ? DTS.SUBGRUPO_CONTABLE.clip() : DTX.SUBGRUPO_CONTABLE.clip();
                    if (!area.empty()) MCN.AREA = area;
                }
            }
        }
    }

    void ADICIONARMCN() {
        MCN.clear();
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = up(MNJCBTE) == "2" ? rt::clip(COMPROBANTE) : CCU.COMPROBANTE.clip();
        MCN.COD_CONTABLE = rt::clip(line_account);
        MCN.DOCUMENTO = GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
        MCN.F_TRANS = CPR.F_FIN;
        if (up(FTRANS) == "F") MCN.F_TRANS = MLQ.F_LIQ.date;
        account_description();
        MCN.CONVENIO = MLQ.CONVENIO.str();
        MCN.DOCTO_REF = docto_ref;
        MCN.CCOSTO = MLQ.CCOSTO.clip();
        MCN.DIVISION = EMP.DIVISION.clip();
        ASIGNANIT();
        posting::fill_period_line(vlr_cta, line_hours, line_side, param("Tosk:MLQMCNRound"));
        MCN.ANO = CPC.ANO.clip();
        MCN.MES = CPC.MES.clip();
        MCN.BASE = line_base;
        MCN.FACTOR = line_factor;
        MCN.FORMAPAGO = MLQ.FORMAPAGO.str();
        MCN.PRODUCTO = EMP.PRODUCTO.clip();
        if (OTRMND && TASACAM > 0) {
            MCN.VLROTRAMND = vlr_cta / TASACAM;
            MCN.MONEDA = MNDDES;
            MCN.TASA = TASACAM;
        }
        MCN.CCOSTO = MLQ.CCOSTO.clip();
        structure_copy();
        posting::place_line_structure(line_cco, param("Tosk:UsaOtroCCEqu"),
                                      param("Demla:CCOSTOEQV"), param("Tosk:MLQBlancoEst"));
        MCN.CPTORET = CPTORET;
        MCN.N_PRESTAMO = MLQ.N_PRESTAMO.str();
        MCN.CNSEMPZ = MLQ.CNSEMPZ;
        if (param("Tosk:MLQGrabNom") == "S")
            MCN.CNSEMPP = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        MCN.NROCONTRATO = EMP.NROCONTRATO.str();
        MCN.CNSVORN = WEP.ID_WEB;
        if (param("Tosk:GrabN_Cheque") == "S" && !MCN.N_PRESTAMO.blank() &&
            MCN.IND_APLICA.clip() == "2") {
            MCN.N_CHEQUE = MCN.N_PRESTAMO.clip();
        }
        if (MCN.add()) {
            ++current->written;
        } else {
            trace_line(" ERROR() " + rt::error_text() + " FILEERROR() " + rt::driver_message() +
                       " COMPROBANTE " + MCN.COMPROBANTE.clip() + " PARA MCN:COD_CONTABLE " +
                       MCN.COD_CONTABLE.clip() + " MCN:DOCUMENTO " + MCN.DOCUMENTO.clip() +
                       " MCN:DOCTO_REF " + MCN.DOCTO_REF.str() + " MCN:ano " + MCN.ANO.str() +
                       " MCN:mes " + MCN.MES.str() + " mcn:empleado " + MCN.EMPLEADO.str());
            rt::count_failure();
        }
        trace_line(" ---**SE CREO COMPROBANTE " + MCN.COMPROBANTE.clip() + " PARA " +
                   MCN.COD_CONTABLE.clip() + " mcn:cnsMCN " + std::to_string(MCN.CNSMCN) +
                   " MCN:VALOR " + rt::num_text(MCN.VALOR) + " MCN:CCOSTO " + MCN.CCOSTO.str() +
                   " MCN:PRODUCTO " + MCN.PRODUCTO.str() + " EMP:PRODUCTO " + EMP.PRODUCTO.str() +
                   " MLQ:PRODUCTO " + MLQ.PRODUCTO.str());
        trace_line("      COMPANIA " + MCN.COMPANIA.clip() + " DIVISION " + MCN.DIVISION.clip() +
                   " MCN:CNSVORN " + std::to_string(MCN.CNSVORN));
        trace_line("      Para el Periodo Contable " + GLO.CIAUSR.clip() + TOSK::MOD.ANO_A.str() +
                   TOSK::MOD.MES_M.str() + " Nomina " + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() +
                   " Periodo " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str());
        trace_line(" Tosk:GrabN_Cheque " + param("Tosk:GrabN_Cheque") + " MCN:N_PRESTAMO " +
                   MCN.N_PRESTAMO.clip() + " MCN:IND_APLICA " + MCN.IND_APLICA.clip() +
                   " MCN:N_CHEQUE " + MCN.N_CHEQUE.clip());
        trace_line("  ");
    }
};

}  // namespace

namespace DEMLA {

const PostingRun& last_posting() {
    return g_last;
}

std::string posting_request(std::string_view year, std::string_view month,
                            std::string_view voucher_handling, std::string_view voucher,
                            std::string_view other_currency, double rate,
                            std::string_view currency) {
    auto field = [](std::string_view v, std::size_t n) {
        std::string s(v.substr(0, std::min(v.size(), n)));
        s.resize(n, ' ');
        return s;
    };
    std::string in = field(year, 4) + field(month, 2) + field(voucher_handling, 1) +
                     field(voucher, 20) + field(other_currency, 1);
    char raw[sizeof(double)];
    std::memcpy(raw, &rate, sizeof(double));
    in.append(raw, sizeof(double));
    in += field(currency, 3);
    return in;
}

void post_payroll_request(std::string_view request,
                          const std::map<std::string, std::string>& switches, bool other_currency) {
    g_last = PostingRun{};
    WEP.PROCESO = "demla:WicContMLQ";
    GLO.TREG = 0;
    GLO.REGCPT = 0;
    rt::OpenedHere ccu(CCU), mcn(MCN), mlq(MLQ), emp(EMP), cpt(CPT), cpr(CPR), cpc(CPC), puc(PUC),
        vsy(VSY), wdum(WDUM);
    ContMlq p;
    p.read_parameters();
    // The window's trace switches for this run.
    for (const auto& [key, value] : switches) p.params[key] = value;
    p.debug = static_cast<int>(rt::to_number(p.param("Demla:DebugMLQMCN")));
    p.OTRMND = other_currency;
    const bool web = is_web_host();
    if (!web) {
        posting::clear_trace_and_head(
            "Para el Proceso Demla:WicContMLQ - Contablizacion de Nomina Periodica ");
    }
    const long size = rt::trace_file_size();
    if (!p.web_checks(request)) return;
    p.run();
    if (web) return;
    // Outside the web host the trace is shown when the run wrote to it, else emptied.
    posting::open_or_empty_trace(size);
}

void WICCONTMLQ(std::string_view request) {
    if (is_web_host()) {
        post_payroll_request(request, {}, false);
        return;
    }
    // From the menu, whatever the text holds: the window.
    run_payroll_window();
}

}  // namespace DEMLA
