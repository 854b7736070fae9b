// The PILA posting's parafiscal entries: the contribution type of a parafiscal column for
// the employee's family-allowance fund, its fund restriction and route, the undistributed
// posting, and the account resolution by the rules of the type's code with the structure,
// the substitution and the type's suffix of each line.
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/wdum.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace DEMLA {
using pila::up;

void WicContMua::Por_ppr() {
    VALORAPOR = COTIZ;
    // Each employee's parafiscal rows traced as they start: a developer's reading, with the
    // run's debug switch (three lines an employee, whatever the value, without it).
    dbg("");
    dbg(" INICIA Por_ppr " + std::to_string(ser ? ser->CNSPPR : 0) + " " + MUA.EMPLEADO.clip() +
        " " + (ser ? ser->TIPO : std::string()) + " " + MUA.COD_CCF.clip() + " " +
        rt::num_text(VALORAPOR));
    if (VALORAPOR <= 0 || !ser) return;
    // The family-allowance fund is the administrator of its contribution; the other
    // parafiscal contributions have none, so a run of one administrator leaves them.
    IDTERCERO = ser->TIPO == "3" ? MUA.COD_CCF.clip() : std::string();
    if (by_administrator && IDTERCERO != administrator) return;
    SERVICIO = ser->SERVICIO;
    CNSPPR = 0;
    rt::OpenedHere p(PPR);
    // The row of the employee's fund, or else the one that names no fund and serves each
    // employee's own (the standard configuration's).
    const std::string sql = " SELECT * FROM PPR  WHERE   PPR.TIPO_CCF = " + FNSQLFMT(ser->TIPO) +
                            " AND " + " (PPR.CDG_CCF = " + FNSQLFMT(MUA.COD_CCF.clip()) +
                            " OR PPR.CDG_CCF = " + FNSQLFMT("") + ") AND " +
                            " PPR.TIPO = " + FNSQLFMT("P") + " ORDER BY PPR.CDG_CCF DESC";
    PPR.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    if (PPR.next()) CNSPPR = PPR.CNSPPR;
    rt::clear_error();
    PPR.clear();
    PPR.CNSPPR = CNSPPR;
    if (!PPR.get(PPR.PPRLLAVE0)) {
        dbg(" Por_ppr NO EXISTE PPR " + rt::error_text() + " " + std::to_string(rt::error_code()) +
            " LOC:CNSPPR " + std::to_string(CNSPPR));
        rt::clear_error();
        return;
    }
    TOSK::MOD.NMBTRB = "PILA " + PPR.DESCRIPCION.clip();
    if (rt::Window* w = rt::current_window()) w->Display();
    qpar_reversed = false;
    if (!accrued_difference()) return;
    General_QPAR();
}

// With "Aut:valor" "S" or "A" on the contribution type's code, what the month's
// contributions posting already accrued for the employee is taken off the return's value:
// the accrual of the codes of its grouping "Aut:agrupa" (each by its sign and percentage),
// or of the code itself. The return's rounding is what is left to post, on the opposite
// sides when the accrual was the larger. False when nothing is left.
bool WicContMua::accrued_difference() {
    const std::string code = PPR.CODIGO.clip();
    if (code.empty()) return true;
    const std::string how = up(VARCPTGEN(code, "No", "No", "Aut:valor"));
    if (how != "S" && how != "A") return true;
    const std::string grouping = rt::clip(VARCPTGEN(code, "No", "No", "Aut:agrupa"));
    // Summed for a block of the pass's employees at a time: no line of the run is written
    // before its end, so the accruals stand through the pass.
    const std::string employee = EMP.EMPLEADO.clip();
    Accruals& kept =
        accruals[(grouping.empty() ? "C" + code : "G" + grouping) + "\n" + cpc_ano + cpc_mes];
    if (!pass_position.count(employee) || !kept.block.count(up(employee))) {
        kept.block.clear();
        kept.sums.clear();
        const std::vector<std::string> codes = pass_block(employee);
        std::string in;
        for (const std::string& c : codes) in += (in.empty() ? "" : ",") + FNSQLFMT(c);
        const std::string month =
            " MCN.ANO = " + FNSQLFMT(cpc_ano) + " AND MCN.MES = " + FNSQLFMT(cpc_mes) +
            " AND MCN.EMPLEADO IN (" + in + ") AND MCN.TIPO_PPR = " + FNSQLFMT("P") +
            " AND MCN.TIPO = " + FNSQLFMT("DB") + " AND MCN.DOCTO_REF <> " + FNSQLFMT("PILA");
        const std::string sql =
            grouping.empty()
                ? "SELECT MCN.EMPLEADO, SUM(MCN.VALOR) FROM MCN WHERE " + month +
                      " AND MCN.CODIGO_PPR = " + FNSQLFMT(code) + " GROUP BY MCN.EMPLEADO"
                : "SELECT MCN.EMPLEADO, SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
                      " THEN MCN.VALOR * (CAD.PORCENT / 100) ELSE MCN.VALOR * (CAD.PORCENT / "
                      "100) * -1 END) FROM MCN, CAD WHERE MCN.CODIGO_PPR = CAD.CONCEPTO AND "
                      "CAD.AGRUPACION = " +
                      FNSQLFMT(grouping) + " AND " + month + " GROUP BY MCN.EMPLEADO";
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (ERROR_SQL(sql)) return false;
        while (WDUM.next()) kept.sums[up(WDUM.C1.str())] += rt::to_number(WDUM.C2.clip());
        rt::clear_error();
        for (const std::string& c : codes) kept.block.insert(up(c));
    }
    const auto sum = kept.sums.find(up(employee));
    const double accrued = sum == kept.sums.end() ? 0 : sum->second;
    const double left = rt::round_to(VALORAPOR - accrued, 0.01);
    dbg(" Por_ppr " + code + " planilla " + rt::num_text(VALORAPOR) + " causado " +
        rt::num_text(accrued) + " diferencia " + rt::num_text(left));
    if (left == 0) return false;
    qpar_reversed = left < 0;
    VALORAPOR = left < 0 ? -left : left;
    return true;
}

void WicContMua::General_QPAR() {
    // A contribution type of one fund posts only that fund's employees.
    if (PPR.INDCCF == 1 && !PPR.CDG_CCF.clip().empty() && MUA.COD_CCF.clip() != PPR.CDG_CCF.clip())
        return;
    dbg(" General_QPAR PPR:CODIGO " + PPR.CODIGO.clip() + " PPR:CDG_CCF " + PPR.CDG_CCF.clip() +
        " MUA:COD_CCF " + MUA.COD_CCF.clip());
    SIGUE_QPAR();
}

void WicContMua::SIGUE_QPAR() {
    VLR_LIQ = VALORAPOR;
    FUENTE = "EMP";
    const std::string route = up(opt("TOSK:ContAMADNOM"));
    dbg(" SIGUE_QPAR empleado " + EMP.EMPLEADO.clip() + " PPR:CODIGO " + PPR.CODIGO.clip() +
        " VLR_LIQ " + rt::num_text(VLR_LIQ) + " LOC:VALORAPOR " + rt::num_text(VALORAPOR) +
        " loc:FUENTE " + FUENTE + " TOSK:ContAMADNOM " + route);
    if (rt::sub(route, 1, 4) == "DNOM") {
        DISTRIB_QPAR_DNOM();
    } else if (route == "M") {
        DISTRIB_QPAR_MLQ();
    } else {
        DISTRIB_QPAR();
    }
}

void WicContMua::DISTRIB_QPAR() {
    CONTAB = 0;
    DISTRIBUIR_QPAR();
    if (CONTAB != 1) {
        // Undistributed: the entry's value and base on the employee's structure.
        FUENTE = up(opt("Demla:WicContMUA_Fte")) == "S" ? "EMP" : "MUA";
        qdnox.CODIGODIST.clear();
        DNOM.clear();
        VALORAPOR = VLR_LIQ;
        BUSCA_CCU_QPAR();
    }
    // The entries that follow choose their own template, or none.
    CnsDNOM.clear();
    qdnox = QdnoxEntry{};
}

void WicContMua::BUSCA_CCU_QPAR() {
    CPT.clear();
    CPT.CONCEPTO = PPR.CODIGO.clip();
    {
        rt::OpenedHere c(CPT);
        const bool found = CPT.get(CPT.CPTLLAVE);
        rt::clear_error();
        if (!found) return;
    }
    std::string sql = "SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(CPT.CONCEPTO.clip());
    if (FILTACBT_CCU == 1)
        sql = rt::clip(sql) + " AND " + " CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTEPRF));
    sql = rt::clip(sql) + " " + "ORDER BY CCU.CUENTA";
    dbg(" FILTRO DEL CCU PARA PRAFISCALES " + sql);
    // The parafiscal rules, read first: each line reads other tables.
    std::vector<rt::RecordSnapshot> rules;
    {
        rt::OpenedHere c(CCU);
        CCU.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (CCU.next()) {
            if (CCU.TP_FTE.str() != "L" || CCU.IDF_PRV.str() != "P") continue;
            rules.push_back(CCU.snapshot());
            every_hundred(event_rows);
        }
        rt::clear_error();
    }
    // Each rule row starts from the share's structure: a rule that blanks a value or names
    // its own leaves the next rule's line alone.
    const Structure share = est;
    for (const rt::RecordSnapshot& rule : rules) {
        CCU.restore(rule);
        CUENTA = CCU.CUENTA.clip();
        est = share;
        SIGE_SUST_QPAR();
    }
}

void WicContMua::SIGE_SUST_QPAR() {
    if (est.CCOSTO.empty()) est.CCOSTO = EMP.CCOSTO.clip();
    CONCEPTO = CPT.CONCEPTO.clip();
    F_RETIRO = EMP.F_RETIRO;
    BUSCAREST_MUA_QPAR();
    // The cost centre or section the rule names.
    const std::string level = up(CCU.ESTRUCTURA.str());
    std::string* value = level == "CCOSTO"    ? &est.CCOSTO
                         : level == "SECCION" ? &est.SECCION
                                              : nullptr;
    const std::string mode = up(CCU.IND_CCO.str());
    if (value && mode == "NO") *value = "";
    if (value && mode == "PARTICULAR") *value = CCU.CCOSTO.clip();
    PAR_SUST_QPAR();
    if (rt::clip(CUENTA).empty()) return;
    CUENTA = rt::clip(CUENTA) + PPR.SUFIJO.clip();
    TIPO_QPAR = CCU.TIPO.clip();
    GRABARMCN_QPAR();
}

void WicContMua::BUSCAREST_MUA_QPAR() {
    if (rt::to_number(DISTRCPTO) == 1) {
        // A share of the payroll movement: the structure the return line carries.
        est.UBICACION = MUA.UBICACION.clip();
        est.SECCION = MUA.SECCION.clip();
        est.AREA = MUA.AREA.clip();
        est.GRUPO = MUA.GRUPO.clip();
        est.SUBGRUPO = MUA.SUBGRUPO.clip();
        est.SUCURSAL = MUA.SUC_CIA.clip();
        est.CCOSTO = MUA.CCOSTO.clip();
        est.DPTO = MUA.DPTO.clip();
        est.NIVEL = MUA.NIVEL.clip();
        est.SUBDIVISION = MUA.SUBDIVISION.clip();
        est.PROYECTO = MUA.PROYECTO.clip();
        est.OFICIO = EMP.OFICIO.clip();
    } else if (CONTAB == 0) {
        load_employee_structure();
        est.OFICIO = EMP.OFICIO.clip();
    }
    // A share of a multiple-structure template: its own structure, also in the template
    // line's buffer for the substitution rules (and the employee's on request).
    if (!qdnox.CODIGODIST.empty() && up(DNOM.TIPO.str()) == "MULTIPLEESTEMP") {
        lay_share(false);
        dbg(" POR MULTIPLEESTEMP_QPAR empleado " + EMP.EMPLEADO.clip() + " " + est.CCOSTO);
    }
}

void WicContMua::PAR_SUST_QPAR() {
    dbg("--- PAR_SUST_QPAR Cuenta ANTES de Sustitucion " + rt::clip(CUENTA) + " " + CONCEPTO + " " +
        est.CCOSTO + " " + rt::clip(FUENTE));
    substitute("", "");
    dbg("--- fin PAR_SUST_QPAR Cuenta despues de Sustitucion " + rt::clip(CUENTA));
}

}  // namespace DEMLA
