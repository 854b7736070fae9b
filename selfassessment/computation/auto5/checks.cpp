// A record without retirement or transfer days: its rate, cap and basic salary, and on a
// service priced by work centre the rate of the month's control novelty's work centre or
// the affiliation's; and the fixed amount of the employee's association.
#include <string>

#include "common/employee_rows_ahead.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ase.h"
#include "data/tables/cat.h"
#include "data/tables/ctr.h"
#include "data/tables/ese.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"

namespace QIRNA::auto5 {

double Auto5::month_reported_salary() {
    if (ESE.SAL_FIJO != 1 || !CAT.F_INI) return ESE.SAL_REP;
    // A fixed salary raised in an earlier month (declared then as VSP) is the month's salary
    // from the next month on, when the affiliation still reports the one before: the last
    // change of the salary history dated before the month and after the reported salary's
    // date, a row with one before it.
    rt::OpenedHere wdum(WDUM);
    const std::string before = rt::sql_text_literal(rt::sql_date_text(CAT.F_INI));
    // The row's salary is of its payroll type's period: the month's is 30 days of it.
    const auto raises = [&](const std::string& first, const std::string& whose,
                            const std::string& order) {
        return "SELECT " + first +
               "H.SALARIO * 30 / T.DIAS_P, H.F_AUMENTO, H.TPSALARIO FROM HSL H "
               "JOIN TNM T ON T.TIPO_NOM = H.TIPO_NOM AND T.DIAS_P > 0 WHERE H.EMPLEADO " +
               whose + " AND H.F_AUMENTO < " + before +
               " AND EXISTS (SELECT 1 FROM HSL P WHERE P.EMPLEADO = H.EMPLEADO AND "
               "P.F_AUMENTO < H.F_AUMENTO) ORDER BY " +
               order + "H.F_AUMENTO DESC";
    };
    double salary = 0;
    rt::Date changed{};
    std::string type;
    const std::string employee = ESE.EMPLEADO.clip();
    if (in_block(employee)) {
        // The last raise of each of the block's employees, read with the first that asks.
        if (!raises_read) {
            std::string codes;
            for (const std::string& c : ahead->block())
                codes += (codes.empty() ? "" : ",") + FNSQLFMT(c);
            if (!WDUM.send_sql(raises("H.EMPLEADO, ", "IN (" + codes + ")", "H.EMPLEADO, "))) {
                rt::clear_error();
                return ESE.SAL_REP;
            }
            while (WDUM.next()) {
                Raise& r = block_raises[rt::upper(WDUM.C1.clip())];
                if (!r.date.empty()) continue;  // the employee's latest came first
                r.salary = rt::to_number(WDUM.C2.clip());
                r.date = WDUM.C3.clip();
                r.type = WDUM.C4.clip();
            }
            raises_read = true;
        }
        const auto r = block_raises.find(rt::upper(employee));
        if (r != block_raises.end()) {
            salary = rt::round_to(r->second.salary, 1);
            changed = rt::date_from_sql_text(r->second.date);
            type = rt::upper(r->second.type);
        }
    } else {
        if (!WDUM.send_sql(raises("", "= " + FNSQLFMT(employee), ""))) {
            rt::clear_error();
            return ESE.SAL_REP;
        }
        if (WDUM.next()) {
            salary = rt::round_to(rt::to_number(WDUM.C1.clip()), 1);
            changed = rt::date_from_sql_text(WDUM.C2.clip());
            type = rt::upper(WDUM.C3.clip());
        }
    }
    rt::clear_error();
    const bool monthly = type.empty() || type == "M" || type == "N" || type == "F";
    if (salary <= 0 || !monthly || !changed || (ESE.F_VIGENCIA && changed <= ESE.F_VIGENCIA))
        return ESE.SAL_REP;
    return salary;
}

void Auto5::VERIFIQUERETIROYTRASLADOS() {
    // Retirement and transfer rows have set the salary and the rate.
    if (xdias > 0) return;
    rate_and_cap();
    if (rt::clip(DOCTO_LIQ) != "1") {
        sal_bas += month_reported_salary();
        if (rt::clip(P.AporVolACU) != "S") {
            cot_volaf += ESE.COT_VOLAF;
            cot_volap += ESE.COT_VOLAP;
        }
    }
    if (ARP != 1) return;
    BUSCAR_NOVED_CTR();
    if (ended) return;
    if (rt::clip(CODIGO_CT_NVS).empty()) CODIGO_CT_NVS = rt::clip(ESE.CODIGO_CT.str());
    CTR.clear();
    CTR.CODIGO_CT = rt::clip(CODIGO_CT_NVS);
    if (!CTR.get(CTR.CTRLLAVE)) CTR.clear();
    codigo_ct = rt::clip(CODIGO_CT_NVS);
    if (CTR.APORTE > 0) tarifa = rt::round_to(CTR.APORTE, 0.001);
    debug(" VERIFIQUERETIROYTRASLADOS loc:codigo_ct " + codigo_ct + " loc:tarifa " +
          rt::num_text(tarifa) + " LOC:TOPEMAX " + rt::num_text(TOPEMAX));
}

void Auto5::BUSCAR_NOVED_CTR() {
    CODIGO_CT_NVS.clear();
    const std::string statement =
        "SELECT NVS.CNSNVS FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
        " NVS.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " NVS.CNSCAT = " + FNSQLFMT(static_cast<long long>(MOD.CNSCAT)) + " AND " +
        " NVS.EMP_SS = " + FNSQLFMT(AMA.EMP_SS.str()) + " AND " +
        " NVS.SUCURSAL = " + FNSQLFMT(AMA.SUCURSAL.str()) + " AND " +
        " NVS.SERVICIO = " + FNSQLFMT(AMA.SERVICIO.str()) + " AND " +
        " NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_CTR.str()) + " AND " +
        " NVS.EMPLEADO = " + FNSQLFMT(AMA.EMPLEADO.str()) + " ORDER BY NVS.EMPLEADO";
    // The last control novelty read decides.
    const auto each = [&] { CODIGO_CT_NVS = NVS.CODIGO_CT.str(); };
    // The month's novelties of the record's place come from the block's read (the run writes
    // none), the record's own novelties' read when it is the same: no statement a record.
    const std::string condition = " NVS.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                                  " NVS.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                                  " NVS.CNSCAT = " + FNSQLFMT(static_cast<long long>(MOD.CNSCAT)) +
                                  " AND " + " NVS.EMP_SS = " + FNSQLFMT(AMA.EMP_SS.str()) +
                                  " AND " + " NVS.SUCURSAL = " + FNSQLFMT(AMA.SUCURSAL.str()) +
                                  " AND " + " NVS.SERVICIO = " + FNSQLFMT(AMA.SERVICIO.str());
    bool failed = false;
    const std::string employee = rt::clip(AMA.EMPLEADO.str());
    if (const std::vector<rt::RecordSnapshot>* rows =
            block_novelty_rows(condition, failed, employee)) {
        FILTRADO = statement;
        const std::string control = rt::upper(rt::clip(PSS.NOVED_CTR.str()));
        // The buffer left as the statement's read leaves it: at the last row it gave.
        const rt::RecordSnapshot before = NVS.snapshot();
        const rt::RecordSnapshot* last = nullptr;
        for (const rt::RecordSnapshot& row : *rows) {
            NVS.restore(row);
            if (rt::upper(rt::clip(NVS.COD_NOVEDAD.str())) != control) continue;
            last = &row;
            each();
        }
        NVS.restore(last ? *last : before);
        rt::clear_error();
        return;
    }
    if (failed) return;
    each_novelty(statement, each);
}

void Auto5::ASOCIACION() {
    ASOCIACION_VALOR = 0;
    if (rt::clip(P.REVISAASE) != "S") return;
    if (rt::clip(P.Asociacion).empty() || rt::clip(P.CptAsoc).empty()) return;
    ASE.clear();
    ASE.EMPLEADO = AMA.EMPLEADO.str();
    ASE.CONCEPTO = rt::clip(P.CptAsoc);
    ASE.ASOCIACION = rt::clip(P.Asociacion);
    if (!ASE.get(ASE.ASELLAVE)) ASE.clear();
    if (ASE.VR_FIJO > 0) ASOCIACION_VALOR = ASE.VR_FIJO;
    debug(" ASOCIACION LOC:ASOCIACION " + rt::num_text(ASOCIACION_VALOR));
}

}  // namespace QIRNA::auto5
