// The PILA posting's contribution entries: per service of the list the column posted, the
// employee's self-assessment row of the service, the employer, worker, solidarity-fund and
// UPC entries of an entity branch, their direct and contra lines and the value rules of an
// account that names a payroll concept.
#include <functional>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/mua.h"
#include "data/tables/wdum.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;
namespace {

// An account with a percent sign anywhere in it goes through buscacta to find its concept; one
// without it is posted exactly as configured.
bool has_percent(const std::string& account) {
    return rt::clip(account).find('%') != std::string::npos;
}

// Only the first letter counts, so "Debito" gives "D". CREA_CPBTE_ama posts a debit for a capital
// D and a credit for anything else.
std::string side_of(const std::string& nature) {
    return rt::sub(rt::clip(nature), 1, 1);
}

}  // namespace

// Walks the services in list order and leaves ser, COTIZ, BASEMCN and, for P, R and S, SERVICIO
// set for the methods it calls. POR_AMA and Por_ppr take their input from these members, so they
// must be filled before the call.
void WicContMua::BUSCAR_SER() {
    const bool correction = up(TIPO_PLANILLA) == "N";
    // Outside a correction the amount is the return's own column. In a correction with qmua it is
    // C minus A at the name's index in kTotals: C 120 and A 100 give 20, C 80 and A 100 give 0. A
    // name that is not in kTotals also gives 0.
    auto column = [&](const char* name) -> double {
        if (!correction || !qmua) return rt::to_number(MUA.field_text(name));
        for (std::size_t i = 0; i < pila::kTotals.size(); ++i) {
            if (std::string(pila::kTotals[i]) == name) {
                const double d = qmua->C[i] - qmua->A[i];
                // Only increases are posted.
                return d > 0 ? d : 0;
            }
        }
        return 0;
    };
    for (const QserEntry& s : QSER) {
        // ser points into QSER itself, so the list must not change while a service is being
        // posted.
        ser = &s;
        const std::string kind = up(s.TIPO);
        struct Column {
            const char* kind;
            const char* cotiz;
            const char* base;
        };
        // Maps a service kind to its contribution and base columns. Kinds 1 to 5 have their own
        // contributions but share the base IBC_CCF.
        static constexpr Column kColumns[] = {
            {"P", "COTIZ_PENSION", "IBC_PENSION"}, {"R", "COTIZ_ARP", "IBC_ARP"},
            {"S", "COTIZ_SALUD", "IBC_SALUD"},     {"1", "APOR_SENA", "IBC_CCF"},
            {"2", "APOR_ICBF", "IBC_CCF"},         {"3", "APOR_CCF", "IBC_CCF"},
            {"4", "APOR_ESAP", "IBC_CCF"},         {"5", "APOR_MINED", "IBC_CCF"}};
        const Column* c = nullptr;
        for (const Column& k : kColumns) {
            if (kind == k.kind) c = &k;
        }
        if (!c) continue;
        // These three kinds need a self-assessment row for the employee and branch.
        // VERIFICA_SERVICIO leaves that row in AMA, where POR_AMA reads the entity, so it has to
        // run first; without a row the service is passed over.
        if (kind == "P" || kind == "R" || kind == "S") {
            VERIFICA_SERVICIO();
            if (!ENCONTROSERVICIO) continue;
            SERVICIO = rt::sub(s.SERVICIO, 1, 2);
        }
        COTIZ = column(c->cotiz);
        // The base is taken whole from the return even in a correction; only the contribution
        // becomes a difference.
        BASEMCN = rt::to_number(MUA.field_text(c->base));
        // generar_fnd reads the fund from the MUA buffer, so the increase is put there. With qmua
        // the figure comes from its totals and not from this field, so a second pension service
        // gets the same amount and not a difference of a difference.
        if (kind == "P" && correction) MUA.APOR_SOLIDARIDAD = column("APOR_SOLIDARIDAD");
        if (kind == "P" || kind == "R" || kind == "S") {
            POR_AMA();
        } else {
            Por_ppr();
        }
    }
    // No service is current once the loop ends; VERIFICA_SERVICIO and TABLA_LEY2381 both test for
    // null.
    ser = nullptr;
}

// Gives the employee and those that follow in pass order, up to 64, so that one query serves the
// next employees too. At position 100 of 130 it returns the last 30 codes. A code outside the pass
// comes back by itself.
std::vector<std::string> WicContMua::pass_block(const std::string& code) const {
    constexpr std::size_t kBlock = 64;
    std::vector<std::string> codes;
    if (const auto at = pass_position.find(code); at != pass_position.end()) {
        for (std::size_t i = at->second; i < pass_codes.size() && codes.size() < kBlock; ++i)
            codes.push_back(pass_codes[i]);
    } else {
        codes.push_back(code);
    }
    return codes;
}

// Keeps one block of rows per key and answers from it until an employee outside the block is asked
// for. The sql callback receives the quoted code list and must return the employee as C1 and the
// wanted columns from C2 on. Null means the query failed; an employee without rows gets a pointer
// to an empty list. The pointer holds only until the next refill under the same key.
const WicContMua::Rows* WicContMua::rows_of(
    const std::string& key, const std::string& employee, std::size_t columns, bool alone,
    const std::function<std::string(const std::string&)>& sql) {
    static const Rows none;
    BlockRows& kept = block_rows[key];
    const std::string code = up(employee);
    if (alone || !pass_position.count(employee) || !kept.block.count(code)) {
        kept.block.clear();
        kept.rows.clear();
        const std::vector<std::string> codes =
            alone ? std::vector<std::string>{employee} : pass_block(employee);
        std::string in;
        for (const std::string& c : codes) in += (in.empty() ? "" : ",") + FNSQLFMT(c);
        const std::string text = sql(in);
        dbg(" " + key + " " + text);
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(text);
        // The block was emptied before the query, so after a failure the next call queries again
        // and does not answer from old rows.
        if (ERROR_SQL(text)) return nullptr;
        while (WDUM.next()) {
            std::vector<std::string> row;
            for (std::size_t i = 0; i < columns; ++i)
                row.push_back(WDUM.field_text("C" + std::to_string(i + 2)));
            // Rows are filed under the upper-case code, the same form the lookup below uses.
            kept.rows[up(WDUM.C1.str())].push_back(std::move(row));
        }
        rt::clear_error();
        // Every code asked for is marked, including those that returned no rows; otherwise an
        // employee without data would cause a new query at each call.
        for (const std::string& c : codes) kept.block.insert(up(c));
        // Read alone, the rows serve this call only.
        if (alone) kept.block.clear();
    }
    const auto at = kept.rows.find(code);
    return at == kept.rows.end() ? &none : &at->second;
}

// Replaces the single block of self-assessment rows held in memory, grouped by employee and
// branch. On a failed query the block stays empty and false is returned, so the next call tries
// again.
bool WicContMua::read_ama_block(const std::string& code) {
    ama_block.clear();
    ama_rows.clear();
    const std::vector<std::string> codes = pass_block(code);
    std::string in;
    for (const std::string& c : codes) in += (in.empty() ? "" : ",") + FNSQLFMT(c);
    std::string sql = "SELECT * FROM AMA  WHERE  AMA.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                      " AMA.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " + " AMA.EMPLEADO IN (" +
                      in + ")";
    // A correction sees only the rows of its own CAT record.
    if (up(TIPO_PLANILLA) == "N")
        sql += " AND  AMA.CNSCAT = " + FNSQLFMT(std::to_string(CAT.CNSCAT));
    // The order decides the result: VERIFICA_SERVICIO takes the first row of a service, which is
    // therefore the one with the lowest CNSAMA.
    sql += " ORDER BY EMPLEADO,SERVICIO,CNSAMA";
    rt::OpenedHere a(AMA);
    AMA.send_sql(sql);
    if (ERROR_SQL(sql)) return false;
    while (AMA.next()) {
        // The whole row is saved so that it can be put back into the AMA buffer later without
        // another read.
        ama_rows[up(AMA.EMPLEADO.str()) + "\n" + up(AMA.SUCURSAL.str())].push_back(
            {up(AMA.SERVICIO.str()), AMA.snapshot()});
    }
    rt::clear_error();
    for (const std::string& c : codes) ama_block.insert(up(c));
    return true;
}

// Finds the self-assessment row of the current service for the employee and branch in MUA. The
// results are cleared first, so each early return means not found.
void WicContMua::VERIFICA_SERVICIO() {
    ENCONTROSERVICIO = 0;
    ama_found = false;
    ama_id = 0;
    const std::string code = MUA.EMPLEADO.clip();
    // Outside a pass the rows are read again at every call.
    const bool kept = pass_position.count(code) && ama_block.count(up(code));
    if (!kept && !read_ama_block(code)) return;
    const auto rows_of = ama_rows.find(up(code) + "\n" + up(MUA.SUCURSAL.str()));
    if (rows_of == ama_rows.end()) return;
    const std::string wanted = up(ser ? ser->SERVICIO : std::string());
    long rows = 0;
    for (const AmaRow& r : rows_of->second) {
        every_hundred(rows);
        if (r.service != wanted) continue;
        // The row stays in the buffer for the entries of the service.
        rt::OpenedHere a(AMA);
        AMA.restore(r.row);
        ENCONTROSERVICIO = 1;
        ama_found = true;
        // The id is kept apart from the buffer because buscacta pairs it with the employer's
        // value.
        ama_id = AMA.CNSAMA;
        break;
    }
}

// Takes the third party from the ESS row that POR_AMA has just read. Under the option the check
// digit is joined as text: 800 with digit 5 becomes 8005.
void WicContMua::tercero() {
    TERCERO = ESS.IDEN_ADM.clip();
    if (opt("DgtoVer:Auto") == "S") TERCERO += ESS.DV.clip();
    CONCEPTO.clear();
}

// Posts one P, R or S service for the entity in the AMA row. ESV supplies the accounts and ESS the
// third party, and without either nothing is posted. The employer's entry must come before the
// worker's, which subtracts vlr_EMPR, and the fund comes last because it overwrites COTIZ.
void WicContMua::POR_AMA() {
    // The entity of the service is the self-assessment row's: the return line names only
    // the pension administrator.
    const std::string entity = AMA.EMP_SS.clip();
    if (by_administrator && entity != administrator) return;
    ESV.clear();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = MUA.SUCURSAL.clip();
    ESV.SERVICIO = SERVICIO;
    if (!ESV.get(ESV.ESVLLAVE)) {
        rt::clear_error();
        return;
    }
    if (opt("Tosk:RevEnCero") != "S" && COTIZ <= 0) return;
    // Kept for DATOSMLQ_, which can put these employee values on the lines.
    saved_PROYECTO = EMP.PROYECTO.clip();
    saved_NIVEL = EMP.NIVEL.clip();
    saved_GRUPO = EMP.GRUPO.clip();
    GRABAR_QMLQD();
    est = Structure{};
    TOSK::MOD.VlrCta = 0;
    ESS.clear();
    ESS.EMP_SS = entity;
    if (!ESS.get(ESS.ESSLLAVE)) {
        rt::clear_error();
        return;
    }
    // IDTERCERO holds the entity's code, while TERCERO receives its identification from tercero().
    IDTERCERO = entity;
    CUENTA.clear();
    fund_mark = 0;
    generar_emp();
    generar_Trab();
    const std::string kind = up(ser->TIPO);
    if (kind == "P") {
        fund_mark = 1;
        generar_fnd();
        fund_mark = 0;
    } else if (kind == "S") {
        fund_mark = 0;
        generar_upc();
    }
}

// Posts the current account and then the same value on the contra account with the side turned,
// for example debit 80 and credit 80. A contra account with a percent sign goes through buscacta
// under a "Ctr" type; no value rule there matches it, so the amount stays as it was. TIPO_CRDB is
// left turned, which is why each entry sets its own.
void WicContMua::direct_and_contra(const std::string& contra, const char* contra_type) {
    VERSTRUCADM();
    LINE_ENTRY();
    if (rt::clip(contra).empty()) return;
    TIPO_CRDB = TIPO_CRDB == "D" ? "C" : "D";
    CUENTA = rt::clip(contra);
    if (!has_percent(CUENTA)) {
        LINE_ENTRY();
    } else {
        TP_CTA = contra_type;
        buscacta();
    }
}

// Computes the employer's share and leaves it in vlr_EMPR for generar_Trab. Without an account
// vlr_EMPR stays 0, and the worker's entry then starts from the whole contribution.
void WicContMua::generar_emp() {
    vlr_EMPR = 0;
    // The side and the reversal mark are the entry's own, whatever an earlier entry left.
    CONTCONT = 0;
    TIPO_CRDB.clear();
    // An administrator's row without the employer's account takes its service's from the
    // standard configuration, a debit as the service's contribution is.
    const bool own = !ESV.CTA_EMP.clip().empty();
    const std::string account =
        own ? ESV.CTA_EMP.clip() : opt(("Demla:CtaEmp" + rt::clip(ESV.SERVICIO.str())).c_str());
    if (account.empty()) return;
    tercero();
    // APORTE_TR is the worker's share per thousand: with 250 and a contribution of 400 the
    // employer's part is 300.
    vlr_EMPR = (1 - ESV.APORTE_TR / 1000) * COTIZ;
    TOSK::MOD.VlrCta = vlr_EMPR;
    TIPO_CRDB = side_of(own ? ESV.NATURA_EMP.str() : std::string("Debito"));
    CUENTA = account;
    if (has_percent(CUENTA)) {
        TP_CTA = "Empresa";
        buscacta();
    } else {
        direct_and_contra(ESV.CTA_CRZ_EMP.clip(), "Ctr Empresa");
    }
}

// Starts from what the employer's entry left, such as 400 less 300, so 100. For an account with a
// percent sign buscacta may replace that with the payroll's amount.
void WicContMua::generar_Trab() {
    CONTCONT = 0;
    TIPO_CRDB.clear();
    if (ESV.CTA_TRAB.clip().empty()) return;
    // Under the option, the worker's health entry is left out for returns with origin E.
    if (up(ser->TIPO) == "S" && up(opt("Demla:InhibeTrabja")) == "S" && up(MUA.ORIGEN.str()) == "E")
        return;
    tercero();
    TOSK::MOD.VlrCta = COTIZ - vlr_EMPR;
    TIPO_CRDB = side_of(ESV.NATURA_TRAB.str());
    CUENTA = ESV.CTA_TRAB.clip();
    if (has_percent(CUENTA)) {
        TP_CTA = "Trabaja";
        buscacta();
    } else {
        direct_and_contra(ESV.CTA_CRZ_TRAB.clip(), "Ctr Trabaja");
    }
}

void WicContMua::generar_fnd() {
    CONTCONT = 0;
    TIPO_CRDB.clear();
    if (ESV.CTA_FONDO.clip().empty()) return;
    // Looks ahead without posting: the entry goes on only if the account names a concept valued S
    // or A and busca_vlr finds an amount above zero. A plain account therefore ends here.
    if (MUA.APOR_SOLIDARIDAD <= 0) {
        // A fund the return does not carry is posted only when the payroll holds one.
        ENCTROFONDO = 0;
        tercero();
        TOSK::MOD.VlrCta = MUA.APOR_SOLIDARIDAD;
        TIPO_CRDB = side_of(ESV.NATURA_FONDO.str());
        CUENTA = ESV.CTA_FONDO.clip();
        if (has_percent(CUENTA)) {
            BUSCAR_CPt();
            const std::string v = up(Aut_valor);
            if (v == "S" || v == "A") {
                wVlr = 0;
                busca_vlr();
                if (wVlr > 0) ENCTROFONDO = 1;
            }
        }
        if (ENCTROFONDO == 0) return;
    }
    // The Fondo rule of buscacta subtracts the payroll's amount from COTIZ, so COTIZ must now hold
    // the fund and not the pension contribution.
    COTIZ = MUA.APOR_SOLIDARIDAD;
    TOSK::MOD.VlrCta = MUA.APOR_SOLIDARIDAD;
    tercero();
    const std::string side = side_of(ESV.NATURA_FONDO.str());
    TIPO_CRDB = side;
    CUENTA = ESV.CTA_FONDO.clip();
    // Two postings on the same account: the payroll's amount, then the difference. For a concept
    // valued S or A, a fund of 60 with 50 in the payroll gives 50 and 10; a fund of 0 gives 50 and
    // then 50 on the opposite side.
    if (has_percent(CUENTA)) {
        TP_CTA = "Trabaja";
        buscacta();
        // The first buscacta may have changed the value, so value, reversal mark, side and account
        // are all set again for the second.
        TOSK::MOD.VlrCta = MUA.APOR_SOLIDARIDAD;
        CONTCONT = 0;
        TIPO_CRDB = side;
        TP_CTA = "Fondo";
        CUENTA = ESV.CTA_FONDO.clip();
        buscacta();
    } else {
        direct_and_contra(ESV.CTA_CRZ_FONDO.clip(), "Ctr Fondo");
    }
}

// Posts the additional UPC of the return to the configured account, which goes to buscacta without
// a test for a percent sign. The return's amount stands unless the concept is valued S or A; then
// the payroll's is used.
void WicContMua::generar_upc() {
    CONTCONT = 0;
    TIPO_CRDB.clear();
    if (MUA.VLR_UPC_ADIC <= 0) return;
    CUENTA = rt::clip(LEERVSV("Demla:CptUpc", 0, "Cuenta para Upc %xxxx Reemplace xxxx por Cpt ",
                              "Alfanumerica", "%xxxx"));
    if (CUENTA.empty()) return;
    tercero();
    TOSK::MOD.VlrCta = MUA.VLR_UPC_ADIC;
    TP_CTA = "Upc";
    buscacta();
}

// Resolves the account's concept, adjusts the amount by TP_CTA when the concept is valued S or A,
// and hands the entry to one of four distribution routes. Callers must set the value, side,
// account and TP_CTA beforehand.
void WicContMua::buscacta() {
    BUSCAR_CPt();
    DISTRIBUIRCONT = 0;
    const std::string v = up(Aut_valor);
    if (v == "S" || v == "A") {
        wVlr = 0;
        busca_vlr();
        const std::string type = up(TP_CTA);
        double& value = TOSK::MOD.VlrCta;
        if (type == "EMPRESA") {
            const std::string exempt =
                up(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Aut:EmpExcentos"));
            // The payroll's amount is subtracted from the whole contribution, or from the
            // employer's share alone for a concept marked S. With 400, a worker's share of 250 per
            // thousand and 100 in the payroll, the results are 300 and 200.
            value = exempt == "S" ? (1 - ESV.APORTE_TR / 1000) * COTIZ : COTIZ;
            value -= wVlr;
            if (value < 0) CONTCONT = 1;
            // The signed value goes back into the employee's self-assessment row.
            if (ama_found) employer_values.emplace_back(ama_id, value);
            vlr_EMPR = value;
            // Lines carry positive amounts only, so a negative result becomes a reversal. A
            // contribution of 90 against 100 in the payroll posts 10 on the opposite side and
            // leaves vlr_EMPR at 0.
            if (CONTCONT == 1 && value < 0) {
                value = -value;
                vlr_EMPR = 0;
            }
            // Marks the employer's entry as the one TABLA_LEY2381 may split; it is reset for each
            // account.
            DISTRIBUIRCONT = 1;
        } else if (type == "TRABAJA" || type == "UPC") {
            value = wVlr;
        } else if (type == "FONDO") {
            value = COTIZ - wVlr;
            if (value < 0) {
                CONTCONT = 1;
                value = -value;
            }
        }
        VLRMLQ = wVlr;
    }
    PORDIST = 0;
    FUENTE = up(opt("Demla:WicContMUA_Fte")) == "S" ? "EMP" : "MUA";
    // S and M must match exactly, while any value starting with DNOM takes the third route.
    // Everything else, an unset option included, falls to BUSCA_CCU_AMA.
    const std::string route = up(opt("TOSK:ContAMADNOM"));
    if (route == "S") {
        DISTRIB_AMA();
    } else if (route == "M") {
        DISTRIB_AMA_MLQ();
    } else if (rt::sub(route, 1, 4) == "DNOM") {
        DISTRIB_AMA_DNOM();
    } else {
        BUSCA_CCU_AMA();
    }
}

}  // namespace DEMLA
