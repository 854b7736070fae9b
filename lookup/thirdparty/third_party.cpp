// The third party of an accounting line: a fixed NIT, or the rule a keyword between "%"
// signs names (the structure value of the line's division or cost centre, its convention,
// the employee's entity for a service, a fund, a compensation fund, the entity of a
// payment-control line or one a concept variable names), with the identification of the
// third-party table PRO taking over where the concept asks for it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ccf.h"
#include "data/tables/cch.h"
#include "data/tables/ccu.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/fem.h"
#include "data/tables/fnc.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "data/tables/pro.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/packed_rows.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace toska {

// The affiliations kept, by employee and service: a row found, packed, or none.
struct KeptAffiliations::Rows {
    std::optional<rt::PackedRows> packed;
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> by_key;
    std::function<void(const std::string&)> before_fetch;
};

namespace {
thread_local KeptAffiliations::Rows* g_kept_affiliations = nullptr;
}  // namespace

KeptAffiliations::KeptAffiliations() : rows_(new Rows), outer_(g_kept_affiliations) {
    g_kept_affiliations = rows_;
}

void KeptAffiliations::before_fetch(std::function<void(const std::string& employee)> hook) {
    rows_->before_fetch = std::move(hook);
}

KeptAffiliations::~KeptAffiliations() {
    g_kept_affiliations = outer_;
    delete rows_;
}

}  // namespace toska

namespace {

constexpr std::size_t kResultWidth = 20;

// The trace switch, read once while a run keeps its reads.
thread_local params::SiteParameter t_debug_switch("Tosk:busTerDebug", "Busca tercero debug",
                                                  "Numerica", "0");

struct BuscarTercero {
    std::string CCUNIT;       // the rule's text, clipped
    std::string SETTING;      // the caller's service setting, traced only
    std::string TERCEROBSC;   // the result
    std::string SERVICIOSS;   // the keyword, then the service tried
    std::string ACCAI = "%";  // the marker after the keyword
    std::string NIT_PRO;      // the identification searched in PRO
    bool DEBUG = false;
    bool ENCONTROESE = false;
    bool ENCONTROPRO = false;
    bool failed = false;  // a statement or fetch failed

    void set_result(std::string_view v) { TERCEROBSC = rt::fit_at_most(rt::clip(v), kResultWidth); }

    std::string variable(std::string_view name) {
        return rt::clip(VARCPTGEN(CCU.CONCEPTO.str(), "No", "No", name));
    }

    // A statement sent through a table: false, traced and counted, when it fails.
    bool send(rt::Table& t, const std::string& sql) {
        if (t.send_sql(sql)) return true;
        trace_line(rt::error_text() + (is_web_host() ? " " : " WINDOWS ") + rt::driver_message() +
                   " " + rt::clip(sql));
        rt::count_failure();
        failed = true;
        return false;
    }

    // The end of a read loop: false, traced and counted, when a row failed.
    bool read_ended(const std::string& sql) {
        if (rt::error_code() == rt::kNoRecordAvailable) return true;
        trace_line(rt::error_text() + (is_web_host() ? " " : " WINDOWS ") + rt::driver_message() +
                   " " + rt::clip(sql));
        rt::count_failure();
        failed = true;
        return false;
    }

    // A keyed fetch: a missing row is no failure; a failed read is traced and counted.
    bool fetch(rt::Table& t, const rt::Key* k) {
        rt::OpenedHere opened(t);
        if (t.get(k)) return true;
        if (rt::error_code() != rt::kRecordNotFound) {
            trace_line(" O_BUSCARTERCERO no se pudo leer " + t.name() + " " + rt::error_text() +
                       " " + rt::driver_message());
            rt::count_failure();
            failed = true;
        }
        return false;
    }

    bool fetch_entity(std::string_view code) {
        ESS.clear();
        ESS.EMP_SS = rt::clip(code);
        return fetch(ESS, ESS.ESSLLAVE);
    }

    // The entity a concept variable names ("EssEpr", "ApvEss").
    void entity_of_variable(std::string_view name) {
        const std::string code = rt::fit_at_most(variable(name), 6);
        if (!fetch_entity(code)) {
            trace_line(" La variable " + std::string(name) + " para el Concepto " +
                       CCU.CONCEPTO.str() + " No se encuentra definida");
            return;
        }
        set_result(ESS.IDEN_ADM.str());
    }

    void PORCCF() {
        if (DEBUG)
            trace_line(" PORCCF MUA:CDG_CCF " + MUA.CDG_CCF.clip() + " MCN:CDG_CCF " +
                       MCN.CDG_CCF.clip());
        CCF.clear();
        CCF.CDG_CCF = MUA.CDG_CCF.str();
        if (!fetch(CCF, CCF.CCFLLAVE)) {
            if (DEBUG)
                trace_line(" CCF No encontrada para MUA:CDG_CCF " + MUA.CDG_CCF.clip() +
                           " ccu:concepto " + CCU.CONCEPTO.clip());
            CCF.clear();
            CCF.CDG_CCF = MCN.CDG_CCF.str();
            if (!fetch(CCF, CCF.CCFLLAVE)) {
                if (DEBUG)
                    trace_line(" CCF No encontrada para  MCN:CDG_CCF " + MCN.CDG_CCF.clip() +
                               " ccu:concepto " + CCU.CONCEPTO.clip());
                CCF.clear();
            }
        }
        if (DEBUG) trace_line(" PORCCF CCF:IDTERCERO " + CCF.IDTERCERO.clip());
        const std::string sql =
            " SELECT * FROM PRO  WHERE  PRO.IDTERCERO = " + FNSQLFMT(CCF.IDTERCERO.clip());
        if (DEBUG) trace_line(" FILTRADO PRO " + sql);
        rt::OpenedHere pro(PRO);
        if (!send(PRO, sql)) return;
        if (PRO.next()) {
            ENCONTROPRO = true;
        } else {
            if (!read_ended(sql)) return;
            PRO.clear();
        }
        set_result(PRO.NIT.str());
        if (DEBUG)
            trace_line(" fin PORCCF CCF:IDTERCERO " + CCF.IDTERCERO.clip() + " LOC:TERCEROBSC " +
                       TERCEROBSC);
    }

    void PORCCH() {
        if (DEBUG) trace_line(" PORCCH CCH:EMP_SS " + CCH.EMP_SS.clip());
        if (CCH.EMP_SS.blank()) return;
        if (fetch_entity(CCH.EMP_SS.str())) set_result(ESS.IDEN_ADM.str());
    }

    // The structure value of the line's cost centre or division: its third party.
    void by_structure(const char* rule, const char* field, std::string_view code,
                      const char* index) {
        if (DEBUG)
            trace_line(std::string(" ") + rule + " " + field + " " + rt::clip(code) +
                       " GLO:TRCINDICECIA " + GLO.TRCINDICECIA.clip());
        const std::uint8_t x = O_TRAEDST_DTX("MCN", code, index);
        if (DEBUG)
            trace_line(std::string(" En ") + rule + " " + field + " " + rt::clip(code) + " X# " +
                       rt::num_text(x) + " DTS:NIT " + DTS.NIT.clip() + " DTX:NIT " +
                       DTX.NIT.clip());
        // A value found in neither table leaves the keyword.
        if (x == 0) return;
        set_result(x == 1 ? DTS.NIT.str() : DTX.NIT.str());
        if (DEBUG) trace_line(std::string(" FIN ") + rule + " LOC:TERCEROBSC " + TERCEROBSC);
    }

    void PORCONVENIO() {
        if (DEBUG) trace_line(" PORCONVENIO MCN:CONVENIO " + MCN.CONVENIO.clip());
        set_result(MCN.CONVENIO.str());
        if (DEBUG) trace_line(" FIN PORCONVENIO MCN:CONVENIO " + MCN.CONVENIO.clip());
    }

    void PORFEM() {
        if (DEBUG) trace_line(" PORFEM EMPLEADO " + EMP.EMPLEADO.clip());
        std::string FONDO;
        const std::string sql =
            " SELECT * FROM FEM  WHERE  FEM.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " ORDER BY FEM.FONDO";
        if (DEBUG) trace_line(" FILTRADO FEM " + sql);
        rt::OpenedHere fem(FEM);
        if (!send(FEM, sql)) return;
        while (FEM.next()) FONDO = FEM.FONDO.clip();
        if (!read_ended(sql)) return;
        if (FONDO.empty()) return;
        FNC.clear();
        FNC.FONDO = FONDO;
        if (!fetch(FNC, FNC.FNCLLAVE)) return;
        set_result(FNC.NIT.str());
        NIT_PRO = FNC.NIT.clip();
        refine();
    }

    bool LEER_ESE() {
        if (DEBUG)
            trace_line("   LEER_ESE EMPLEADO " + EMP.EMPLEADO.clip() + " LOC:SERVICIOSS " +
                       SERVICIOSS);
        ESE.clear();
        ESE.EMPLEADO = EMP.EMPLEADO.clip();
        ESE.SERVICIO = rt::clip(SERVICIOSS);
        toska::KeptAffiliations::Rows* kept = DEBUG ? nullptr : toska::g_kept_affiliations;
        if (!kept) {
            ENCONTROESE = fetch(ESE, ESE.ESELLAVE2);
            return ENCONTROESE;
        }
        // Kept as the fetch left the buffer: the row, or the key alone.
        auto key = std::make_pair(ESE.EMPLEADO.str(), ESE.SERVICIO.str());
        if (auto it = kept->by_key.find(key); it != kept->by_key.end()) {
            // The buffer and the error state as the fetch leaves them.
            ENCONTROESE = it->second.has_value();
            if (ENCONTROESE) {
                kept->packed->unpack(*it->second, ESE);
                rt::clear_error();
            } else {
                rt::set_error(rt::kRecordNotFound);
            }
            return ENCONTROESE;
        }
        if (kept->before_fetch) {
            const std::string employee = ESE.EMPLEADO.str();
            kept->before_fetch(employee);
        }
        ENCONTROESE = fetch(ESE, ESE.ESELLAVE2);
        // A failed read is not kept: the next line reads again.
        if (!ENCONTROESE && rt::error_code() != rt::kRecordNotFound) return false;
        if (!kept->packed) kept->packed.emplace(ESE);
        kept->by_key.emplace(
            std::move(key),
            ENCONTROESE ? std::optional<std::string>(kept->packed->pack(ESE)) : std::nullopt);
        return ENCONTROESE;
    }

    bool BUSCAR_ESE(const std::string& list) {
        if (DEBUG)
            trace_line(" BUSCAR_ESE EMPLEADO " + EMP.EMPLEADO.clip() + " CCU:MulServ " + list);
        ENCONTROESE = false;
        GLO.QTX.free();
        O_BUSCAGR("(" + list + ")", 99);
        for (long i = 1; i <= GLO.QTX.records() && !ENCONTROESE; ++i) {
            GLO.QTX.get(i);
            const std::string service = GLO.QTX.buffer.TEXTO.clip();
            if (rt::trim(service).empty()) continue;
            SERVICIOSS = rt::trim(service);
            LEER_ESE();
        }
        GLO.QTX.free();
        return ENCONTROESE;
    }

    void PORSERVICIO() {
        if (DEBUG)
            trace_line(" PORSERVICIO EMPLEADO " + EMP.EMPLEADO.clip() + " LOC:SERVICIOSS " +
                       SERVICIOSS);
        const std::string nit_con_dv = variable("CCU:NitConDV");
        const std::string mul_serv = variable("CCU:MulServ");
        if (mul_serv.find(',') != std::string::npos) {
            if (!BUSCAR_ESE(mul_serv)) {
                if (DEBUG)
                    trace_line(" NO ENCONTRO MATRICULA PARA EL EMPLEADO " + EMP.EMPLEADO.clip() +
                               " CCU:MulServ " + mul_serv);
                return;
            }
        } else if (!LEER_ESE()) {
            if (DEBUG)
                trace_line(" NO ENCONTRO MATRICULA PARA EL EMPLEADO " + EMP.EMPLEADO.clip() +
                           " LOC:SERVICIOSS " + SERVICIOSS + " ERROR " + rt::error_text() + " - " +
                           rt::num_text(rt::error_code()) + " - ESE");
            return;
        }
        if (DEBUG)
            trace_line(" **DESPUES EMPLEADO " + EMP.EMPLEADO.clip() + " ESE:EMP_SS " +
                       ESE.EMP_SS.clip());
        // The pension-law entity replaces the affiliation's in the buffer, not in the table.
        if (ESE.MNJACAI.clip() == "1" && !ESE.CODIGOACAI.blank() && rt::clip(ACCAI) == "ACCAI") {
            ESE.EMP_SS = ESE.CODIGOACAI.clip();
            if (DEBUG) trace_line(" REORGANIZA ESE:EMP_SS " + ESE.EMP_SS.clip());
        }
        if (DEBUG)
            trace_line(" BUSCAR ESS EMPLEADO " + EMP.EMPLEADO.clip() + " ESE:EMP_SS " +
                       ESE.EMP_SS.clip());
        if (!fetch_entity(ESE.EMP_SS.str())) {
            if (DEBUG)
                trace_line(" NO ENCONTRO ADMINISTRADORA EL EMPLEADO " + EMP.EMPLEADO.clip() +
                           " ESE:EMP_SS " + ESE.EMP_SS.clip() + " ERROR " + rt::error_text() +
                           " - " + rt::num_text(rt::error_code()) + " - ESS");
            return;
        }
        // The check digit is the entity's own, as stored; "S" only in capitals asks for it.
        if (nit_con_dv == "S") {
            set_result(ESS.IDEN_ADM.clip() + ESS.DV.clip());
        } else {
            set_result(ESS.IDEN_ADM.str());
        }
        NIT_PRO = ESS.IDEN_ADM.clip();
        refine();
    }

    // The identification of the PRO row whose NIT is the one found, where the concept
    // asks for it ("S" its code, "A" its alternative one, "E" that one and the employee's
    // document).
    void refine() {
        const std::string how = rt::upper(variable("CCU:TraeTercero"));
        if (how != "S" && how != "A" && how != "E") return;
        ENCONTROPRO = false;
        rt::OpenedHere pro(PRO);
        std::string sql = " SELECT * FROM PRO  WHERE  PRO.NIT = " + FNSQLFMT(rt::clip(NIT_PRO));
        if (DEBUG) trace_line(" FILTRADO PRO " + sql);
        if (!send(PRO, sql)) return;
        if (PRO.next()) {
            ENCONTROPRO = true;
        } else {
            if (!read_ended(sql)) return;
            sql = " SELECT * FROM PRO  WHERE  PRO.NIT LIKE " +
                  FNSQLFMT("%" + rt::clip(NIT_PRO) + "%");
            if (DEBUG) trace_line(" FILTRADO LIKE PRO " + sql);
            if (!send(PRO, sql)) return;
            const std::string wanted = rt::upper(rt::clip(NIT_PRO));
            while (PRO.next()) {
                if (rt::upper(PRO.NIT.clip()) == wanted) {
                    ENCONTROPRO = true;
                    break;
                }
            }
            if (!ENCONTROPRO && !read_ended(sql)) return;
        }
        if (!ENCONTROPRO) return;
        if (how == "S") {
            set_result(PRO.IDTERCERO.str());
        } else if (how == "A") {
            set_result(PRO.IDALTERNA1.str());
        } else {
            set_result(PRO.IDALTERNA1.clip() + EMP.DOCTO_IDENT.clip());
        }
    }

    std::string run() {
        set_result(CCUNIT);
        if (CCUNIT.find('%') == std::string::npos) return TERCEROBSC;
        DEBUG = rt::to_number(t_debug_switch.value()) != 0;
        if (DEBUG)
            trace_line(" ---------O_BUSCARTERCERO IN:CCUNIT " + CCUNIT + " Demla:CntMLQNit " +
                       rt::clip(SETTING));
        // Positions of the delimiters; "," and "%" are the same in any case.
        const std::size_t comma = CCUNIT.find(',');
        const std::size_t PNI = comma != std::string::npos ? comma : CCUNIT.find('%');
        const std::size_t PNF = CCUNIT.find('%', PNI + 1);
        if (PNF == std::string::npos) return TERCEROBSC;
        SERVICIOSS = rt::fit_at_most(CCUNIT.substr(PNI + 1, PNF - PNI - 1), 20);
        const std::size_t PNF2 = CCUNIT.find('%', PNF + 1);
        if (PNF2 != std::string::npos)
            ACCAI = rt::fit_at_most(CCUNIT.substr(PNF + 1, PNF2 - PNF - 1), 6);
        if (DEBUG)
            trace_line(" PNI# " + rt::num_text(static_cast<long>(PNI + 1)) + " PNF# " +
                       rt::num_text(static_cast<long>(PNF + 1)) + " PNF2# " +
                       rt::num_text(PNF2 == std::string::npos ? 0L : static_cast<long>(PNF2 + 1)));
        const std::string keyword = rt::upper(rt::clip(SERVICIOSS));
        const std::string unresolved = TERCEROBSC;

        if (keyword == "ESE") {
            entity_of_variable("EssEpr");
        } else if (keyword == "CCF") {
            PORCCF();
        } else if (keyword == "APVESS") {
            entity_of_variable("ApvEss");
        } else if (keyword == "CCH") {
            PORCCH();
        } else if (keyword == "CCO") {
            by_structure("PORCCO", "MCN:CCOSTO", MCN.CCOSTO.str(), "CCOSTO");
        } else if (keyword == "FEM") {
            PORFEM();
        } else if (keyword == "CONVENIO") {
            PORCONVENIO();
        } else if (keyword == "DIVISION") {
            by_structure("PORDIV", "MCN:DIVISION", MCN.DIVISION.str(), "DIVISION");
        } else {
            // "ESE1" and any other keyword: the employee's affiliation for that service.
            PORSERVICIO();
        }
        if (DEBUG) trace_line(" FIN LOC:TERCEROBSC " + TERCEROBSC);
        // The keyword left as the third party: the posting refuses it, and says why here.
        if (TERCEROBSC == unresolved) {
            trace_line(" O_BUSCARTERCERO tercero sin resolver " + unresolved + " empleado " +
                       EMP.EMPLEADO.clip() + " concepto " + CCU.CONCEPTO.clip() +
                       (failed ? " (fallo una lectura)" : ""));
        }
        return TERCEROBSC;
    }
};

}  // namespace

std::string O_BUSCARTERCERO(std::string_view ccu_nit, std::string_view service_setting) {
    BuscarTercero b;
    b.CCUNIT = rt::clip(ccu_nit);
    b.SETTING = std::string(service_setting);
    return b.run();
}
