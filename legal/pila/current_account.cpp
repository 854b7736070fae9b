// The PILA posting's current-account rows of the month: per entity, branch and service its
// account and contra account with the row's value, a "%" account through its concept's
// rules, and the account's application indicator.
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cch.h"
#include "data/tables/ccu.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/ipf.h"
#include "data/tables/mua.h"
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

// Reads the month's rows into snapshots first, then puts each back into the CCH buffer and lets
// vercchcuenta post it. The order by entity, branch and service fixes the order in which the
// entries are written.
void WicContMua::POR_CCH() {
    long rows = 0, total = 0;
    GLO.TREG = 0;
    {
        rt::OpenedHere w(WDUM);
        const std::string count = "SELECT COUNT(*) FROM CCH";
        WDUM.send_sql(count);
        // A failed count only leaves total at 0: the progress figure then stays at 0 and the
        // posting goes on.
        if (!ERROR_SQL(count) && WDUM.next())
            total = static_cast<long>(rt::to_number(WDUM.C1.str()));
        rt::clear_error();
    }
    const std::string sql = " SELECT * FROM CCH  WHERE  CCH.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                            " AND " + " CCH.MES = " + FNSQLFMT(GLO.MES.clip()) +
                            " ORDER BY CCH.EMP_SS,CCH.SUCURSAL,CCH.SERVICIO";
    // The rows first: each line reads other tables.
    std::vector<rt::RecordSnapshot> found;
    {
        rt::OpenedHere c(CCH);
        CCH.send_sql(sql);
        // A failed read ends the method before any line is written, so current_account_lines keeps
        // its value.
        if (ERROR_SQL(sql)) return;
        while (CCH.next()) found.push_back(CCH.snapshot());
        rt::clear_error();
    }
    const long before = lines_written;
    long passes = 0;
    rt::OpenedHere esv(ESV), ess(ESS);
    for (const rt::RecordSnapshot& row : found) {
        CCH.restore(row);
        every_hundred(passes);
        rows++;
        // Progress in whole thousandths: row 5 with a total of 40 gives 125. Rows skipped further
        // down count too.
        GLO.TREG = total > 0 ? static_cast<std::int32_t>(rows * 1000 / total) : 0;
        if (rt::Window* w = rt::current_window()) w->Display();
        // A run of one administrator posts only its rows.
        if (by_administrator && CCH.EMP_SS.clip() != administrator) continue;
        ESV.clear();
        ESV.EMP_SS = CCH.EMP_SS.clip();
        ESV.SUCURSAL = CCH.SUCURSAL.clip();
        ESV.SERVICIO = CCH.SERVICIO.clip();
        // The row needs its branch and service in ESV and its entity in ESS; without either one it
        // is skipped and nothing is posted for it.
        const bool branch = ESV.get(ESV.ESVLLAVE);
        rt::clear_error();
        if (!branch) continue;
        ESS.clear();
        ESS.EMP_SS = CCH.EMP_SS.clip();
        const bool entity = ESS.get(ESS.ESSLLAVE);
        rt::clear_error();
        if (!entity) continue;
        // The row is no employee's: nothing of the employee loop's last entry stays.
        est = Structure{};
        CONTCONT = 0;
        BASEMCN = 0;
        TP_CTA.clear();
        CCU.clear();
        EMP.clear();
        MUA.clear();
        CONCEPTO.clear();
        // Only the first letter of the nature is kept, because vercchcuenta compares it with "D"
        // to turn the side for the contra account.
        TIPO_CRDB = rt::sub(CCH.NATURA_CONT.clip(), 1, 1);
        TERCERO = ESS.IDEN_ADM.clip();
        if (opt("DgtoVer:Auto") == "S") TERCERO += ESS.DV.clip();
        const std::string suffix = rt::clip(opt("Demla:WicContAMASCCH"));
        if (!suffix.empty()) TERCERO += suffix;
        // Set once per row: the account and the contra account start from this same value.
        TOSK::MOD.VlrCta = CCH.VLR_PAG;
        IDTERCERO = CCH.EMP_SS.clip();
        SERVICIO = CCH.SERVICIO.clip();
        FUENTE = up(opt("Demla:WicContMUA_Fte")) == "S" ? "EMP" : "MUA";
        vercchcuenta();
    }
    // The difference counts what this run of the loop wrote, whichever method wrote it.
    current_account_lines += lines_written - before;
}

// Posts the account and then, if the row has one, the contra account on the opposite side. A "%"
// in the first account hands the row to the concept's rules and ends here, without reading the
// contra account.
void WicContMua::vercchcuenta() {
    CUENTA = CCH.CTA_CONT.clip();
    if (CUENTA.find('%') != std::string::npos) {
        CCH_CONCEPTO();
        return;
    }
    VER_IPF();
    LINE_ENTRY();
    if (CCH.CTA_CRZ.clip().empty()) return;
    CUENTA = CCH.CTA_CRZ.clip();
    // Any side other than "D", a blank one included, becomes "D".
    TIPO_CRDB = TIPO_CRDB == "D" ? "C" : "D";
    if (CUENTA.find('%') != std::string::npos) {
        CCH_CONCEPTO();
        return;
    }
    VER_IPF();
    LINE_ENTRY();
}

void WicContMua::CCH_CONCEPTO() {
    const std::string account = rt::clip(CUENTA);
    // The concept is at most four characters after the first "%": "23%0456" gives "0456". Both
    // callers have checked that the "%" is there.
    CONCEPTO = rt::sub(account.substr(account.find('%') + 1), 1, 4);
    {
        rt::OpenedHere c(CPT);
        CPT.clear();
        CPT.CONCEPTO = CONCEPTO;
        const bool found = CPT.get(CPT.CPTLLAVE);
        rt::clear_error();
        // An unknown concept posts nothing.
        if (!found) return;
    }
    // The row's value on the concept's rules: no payroll value is involved.
    BUSCA_CCU_AMA();
}

void WicContMua::VER_IPF() {
    rt::OpenedHere i(IPF);
    IPF.clear();
    IPF.COMPANIA = GLO.CIAUSR.clip();
    IPF.IMPUTACION = rt::clip(CUENTA);
    const bool found = IPF.get(IPF.IPFLLAVE);
    rt::clear_error();
    // Written on both outcomes, so the contra account cannot inherit the indicator found for the
    // first account.
    CCU.IND_APLICA = found ? IPF.IND_APLICA.clip() : std::string();
}

}  // namespace DEMLA
