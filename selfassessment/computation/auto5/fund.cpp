// The record's earned income of the month (payroll movement and paid settlements over the
// exoneration grouping), the salary the payroll paid above the record's base, the health rate it
// lowers to the employee's share, and the solidarity-fund base and percentages: the service's
// percentage or a table in minimum wages (the pension-law table, the pensioners' tables, an
// additional base choosing the band).
#include <map>
#include <set>
#include <string>

#include "common/employee_rows_ahead.h"
#include "common/incometax.h"
#include "common/movement/month_lines.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/tim.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"

namespace QIRNA::auto5 {

namespace {

// Trims and uppercases, so that codes and options compare alike; the keys of the block sums and of
// the settled employees go through it both when stored and when looked up.
std::string up_fund(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// Compares exact text, so the type must come already trimmed. These types get no earned income in
// BUSCA_DEV, no payroll variation and no lowered rate.
bool apprentice_fund(const std::string& type) {
    return type == "12" || type == "19" || type == "23" || type == "20";
}

}  // namespace

// Adds the signed payroll movement of the grouping and the paid settlements of the month into
// earned. With document given, the movement covers every employee code of that identity document,
// otherwise one code; who must express the same choice, since it filters the statement asked for
// one person. False means a statement failed, and earned may then hold a partial amount.
bool Auto5::earned_in_month(const std::string& group, const std::string& who, double& earned,
                            const std::string& employee, const std::string* document) {
    earned = 0;
    // The driver's concatenation operator, used to join several columns into one text and compare
    // a whole payroll period as a single key.
    const std::string J = " " + rt::clip(GLO.DRIVERPEGAR.str()) + " ";
    // Ends with the closing parenthesis of the IN ( that its two users open, so it cannot be used
    // alone.
    const std::string accounting_periods = " SELECT TIPO_NOM " + J + " CLASE_NOM " + J + " ANO " +
                                           J + " MES " + J + " PERIODO FROM CPR WHERE " +
                                           " ANO = " + FNSQLFMT(GLO.ANO.str()) +
                                           " AND MES_CONTABLE = " + FNSQLFMT(GLO.MES.str()) + " ) ";
    // When set, it narrows the month's lines further to the periods whose MES_CONTABLE is this
    // month; the filter by year and month stays.
    const bool by_accounting_month = rt::clip(P.MesContable) == "S";
    // Each employee's lines of the month sought in the period index: by his code alone the
    // statement walked every month of his the office keeps.
    if (!month_lines) month_lines = month_lines_by_period_index(GLO.ANO.str(), GLO.MES.str());
    const std::string month = !month_lines->empty()
                                  ? *month_lines
                                  : " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                                        " MLQ.MES = " + FNSQLFMT(GLO.MES.str());
    // SQLite, without statistics, takes the employee's index, which matches fewer terms.
    const std::string lines = !month_lines->empty() && !rt::thread_connection().postgres()
                                  ? "MLQ INDEXED BY MLQ_MLQPERIODO,CAD"
                                  : "MLQ,CAD";
    // Builds the movement statement: first holds leading columns with their comma, whose a filter
    // ending in AND, last the grouping. A line of 1,000 at 50 percent adds 500 when its sign is +
    // and subtracts 500 otherwise. Lines in state 1 are left out.
    const auto movement = [&](const std::string& first, const std::string& whose,
                              const std::string& last) {
        std::string sql = " SELECT " + first + "SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
                          " THEN MLQ.VALOR * CAD.PORCENT / 100 ELSE " +
                          " (MLQ.VALOR * CAD.PORCENT / 100) * -1 END)  FROM " + lines + " " +
                          " WHERE  MLQ.CONCEPTO = CAD.CONCEPTO AND " + month + " AND " + whose +
                          " MLQ.ESTADO <> " + FNSQLFMT("1") + " AND " +
                          " CAD.AGRUPACION = " + FNSQLFMT(group);
        // Added before last, because a GROUP BY has to follow all the conditions.
        if (by_accounting_month)
            sql += " AND  MLQ.TIPO_NOM " + J + " MLQ.CLASE_NOM " + J + " MLQ.ANO " + J +
                   " MLQ.MES " + J + " MLQ.PERIODO IN (" + accounting_periods;
        return sql + last;
    };
    const std::string code = rt::clip(employee);
    // in_block also empties the sums of an earlier block, so it must be asked before block_sums is
    // searched.
    if (in_block(code)) {
        // The block's employees' movement over the grouping in one statement, at the first
        // of them that asks; an employee without movement has none.
        auto sums = block_sums.find((document ? "D" : "E") + group);
        if (sums == block_sums.end()) {
            std::string codes;
            for (const std::string& c : ahead->block())
                codes += (codes.empty() ? "" : ",") + FNSQLFMT(c);
            if (document) {
                // The employees of the block's documents named for the movement too (what
                // the join implies already): a server then reads their rows by the
                // employee's index rather than walking the whole month's movement.
                const std::string documents =
                    "(SELECT D.DOCTO_IDENT FROM EMP D WHERE D.EMPLEADO IN (" + codes + "))";
                FILTRADO =
                    movement("EMP.DOCTO_IDENT, ",
                             " MLQ.EMPLEADO = EMP.EMPLEADO AND EMP.DOCTO_IDENT IN " + documents +
                                 " AND MLQ.EMPLEADO IN (SELECT A.EMPLEADO FROM EMP A WHERE "
                                 "A.DOCTO_IDENT IN " +
                                 documents + ") AND ",
                             " GROUP BY EMP.DOCTO_IDENT");
                // The statement by document also reads EMP, so it is added to the table list. The
                // first occurrence of lines is the one in the FROM clause.
                FILTRADO.replace(FILTRADO.find(lines), lines.size(), lines + ",EMP");
            } else {
                FILTRADO = movement("MLQ.EMPLEADO, ", " MLQ.EMPLEADO IN (" + codes + ") AND ",
                                    " GROUP BY MLQ.EMPLEADO");
            }
            if (P.AutolDebug != 0 || P.DebugCREE != 0)
                trace(" FILTRADO MLQ BUSCAR DEVENGADOS EMPLEADO " + EMPLEADO + " " + FILTRADO);
            // On failure nothing is stored in block_sums, so the next employee of the block asks
            // again instead of finding an empty result.
            if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return false;
            std::map<std::string, double> found;
            while (WQBS.next()) found[up_fund(WQBS.C1.str())] = rt::to_number(WQBS.C2.clip());
            sums = block_sums.emplace((document ? "D" : "E") + group, std::move(found)).first;
        }
        const auto mine = sums->second.find(up_fund(document ? *document : code));
        // An employee code absent from the sums had no movement and keeps the zero set at the
        // start.
        if (mine != sums->second.end()) {
            earned = mine->second;
        } else if (document) {
            // A document of none of the block's employees (an alias's): asked alone.
            FILTRADO = movement("", who, "");
            if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return false;
            while (WQBS.next()) earned = rt::to_number(WQBS.C1.clip());
        }
    } else {
        FILTRADO = movement("", who, "");
        if (P.AutolDebug != 0 || P.DebugCREE != 0)
            trace(" FILTRADO MLQ BUSCAR DEVENGADOS EMPLEADO " + EMPLEADO + " " + FILTRADO);
        if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return false;
        while (WQBS.next()) earned = rt::to_number(WQBS.C1.clip());
    }
    bool failed = false;
    // A false answer has two meanings that failed tells apart: without settlements the movement
    // alone is the complete result, while a failed query makes this method fail too.
    if (!may_have_paid_settlement(failed)) return !failed;
    // Settlements are sought by the employee in the EMP buffer, not by the employee argument or
    // the document, so EMP must be on the record's employee. The period is matched by its prefix:
    // 2025 and 07 give 202507%. The sign and percentage work as in the movement.
    FILTRADO = " SELECT SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
               " THEN LQD.VALOR * CAD.PORCENT / 100 ELSE " +
               " (LQD.VALOR * CAD.PORCENT / 100) * -1 END)  FROM LQD,LQE,FPF,CAD " +
               " WHERE LQD.CNS_LQE = LQE.CNS AND LQD.CONCEPTO = CAD.CONCEPTO AND " +
               " LQE.FORMAPAGO = FPF.FORMAPAGO AND LQE.PER_PRO_ACUM LIKE " +
               FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip() + "%") + " AND " +
               " LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               " LQE.ESTADO = " + FNSQLFMT("2") + " AND " + " FPF.TIPO_PAGO = " + FNSQLFMT("A") +
               " AND " + " CAD.AGRUPACION = " + FNSQLFMT(group);
    if (by_accounting_month)
        FILTRADO += " AND  LQE.TIPO_NOM " + J + " LQE.CLASE_NOM " + J + " LQE.PER_PRO_ACUM IN (" +
                    accounting_periods;
    if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return false;
    double settled = 0;
    while (WQBS.next()) settled = rt::to_number(WQBS.C1.clip());
    earned += settled;
    return true;
}

// Tells whether the employee belongs to the block read ahead, and keeps the block's caches in step
// with it. Without a block, or with an empty code, the caller falls back to a statement for one
// employee.
bool Auto5::in_block(const std::string& employee) {
    if (!ahead || employee.empty()) return false;
    // A new block number means that the cached sums, raises and novelties belong to other
    // employees; all are dropped together, and raises_read is reset so that the raises are not
    // taken as already read.
    if (sums_block != ahead->block_number()) {
        block_sums.clear();
        block_raises.clear();
        block_novelties.clear();
        raises_read = false;
        sums_block = ahead->block_number();
    }
    return ahead->block().count(employee) > 0;
}

// The first call reads the employees with a paid settlement in the month, and later calls search
// that set, which spares most employees the sum. False with failed unset is final; true still
// needs the sum, since the settlement may lie outside the grouping or the accounting periods.
bool Auto5::may_have_paid_settlement(bool& failed) {
    failed = false;
    if (!paid_settlements) {
        // Every settlement the month's query below may add up, whatever its grouping.
        const std::string sql =
            " SELECT DISTINCT LQD.EMPLEADO FROM LQD,LQE,FPF WHERE LQD.CNS_LQE = LQE.CNS AND "
            " LQE.FORMAPAGO = FPF.FORMAPAGO AND LQE.PER_PRO_ACUM LIKE " +
            FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip() + "%") + " AND LQE.ESTADO = " + FNSQLFMT("2") +
            " AND FPF.TIPO_PAGO = " + FNSQLFMT("A");
        FILTRADO = sql;
        if (ERROR_SQL(WQBS.send_sql(FILTRADO))) {
            failed = true;
            return false;
        }
        std::set<std::string> codes;
        while (WQBS.next()) codes.insert(up_fund(WQBS.C1.str()));
        // Stored even when empty, so a month without settlements is not asked again; after a
        // failed send it stays unset and the next call retries.
        paid_settlements = std::move(codes);
    }
    return paid_settlements->count(up_fund(EMP.EMPLEADO.str())) > 0;
}

// Settles DEVENGADOS, BASICO and salario_cree, and leaves the earned income in AMA.VALOR_NRET.
// TARIFA_CREE compares the first two with its cap, so they must be settled before it. A record
// outside the conditions leaves with zeros and its own salary in salario_cree.
void Auto5::BUSCA_DEV() {
    DEVENGADOS = 0;
    BASICO = 0;
    salario_cree = AMA.SALARIO;
    AMA.VALOR_NRET = 0;
    if (Aplica_CREE == 0 || AMA.PENSIONADO.clip() == "1" || up_fund(SER.TIPO.str()) != "S") return;
    if (apprentice_fund(AMA.COD_TIPO.clip())) return;
    if (rt::clip(P.AGRUP_CREE).empty()) return;
    // The grouping for integral salaries is optional; when blank, the general one serves both.
    const std::string integral_group =
        rt::clip(P.AGRUP_CREEInt).empty() ? rt::clip(P.AGRUP_CREE) : rt::clip(P.AGRUP_CREEInt);
    const bool integral = VSY.REL_SALIN.clip() == EMP.REL_LABORAL.clip();
    const std::string group = integral ? integral_group : rt::clip(P.AGRUP_CREE);
    // With CreeXEMP at S the income is that of this employee code; otherwise it adds up all the
    // codes sharing the identity document, as for someone with two contracts.
    const std::string who =
        rt::clip(P.CreeXEMP) == "S"
            ? " MLQ.EMPLEADO = " + FNSQLFMT(AMA.EMPLEADO.str()) + " AND "
            : " MLQ.EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE DOCTO_IDENT = " +
                  FNSQLFMT(EMP.DOCTO_IDENT.str()) + ") AND ";
    const std::string document = EMP.DOCTO_IDENT.str();
    // The document pointer must agree with who: null for the sum by code, the document for the sum
    // by person. A failure leaves VALOR_NRET at zero.
    if (!earned_in_month(group, who, DEVENGADOS, AMA.EMPLEADO.str(),
                         rt::clip(P.CreeXEMP) == "S" ? nullptr : &document))
        return;
    BASICO = AMA.SALARIO;
    // Takes off the part of an integral salary that is not base: with PORC_SAL_INT at 30,
    // 10,000,000 becomes 7,000,000. SalBase at S keeps it whole.
    if (integral && up_fund(P.SalBase) != "S") BASICO = BASICO * (1 - VSY.PORC_SAL_INT / 100);
    salario_cree = BASICO;
    const std::string base = up_fund(P.CREE_BASE);
    // For these bases a month without positive income takes a substitute: first the reduced salary
    // when it is integral, then the record's IBC if there is still none. For other bases a
    // negative sum is just raised to zero.
    if (base == "IBC" || base == "IBCI" || base == "IBCS") {
        if (integral && BASICO > 0 && DEVENGADOS <= 0) DEVENGADOS = BASICO;
        if (AMA.IBC > 0 && DEVENGADOS <= 0) DEVENGADOS = AMA.IBC;
    } else if (BASICO > 0 && DEVENGADOS < 0) {
        DEVENGADOS = 0;
    }
    AMA.VALOR_NRET = DEVENGADOS;
    if (P.AutolDebug != 0 || P.DebugCREE != 0)
        trace(" DEVENGADOS " + rt::num_text(DEVENGADOS) + " LOC:BASICO " + rt::num_text(BASICO) +
              " EMPLEADO " + EMPLEADO);
}

// Raises ibc and valor_vst by what the payroll paid above the record's base, and keeps the amount
// in payroll_vst. With 1,500,000 earned and a base of 1,200,000, both rise by 300,000. Any early
// return leaves the base as it was and payroll_vst at zero.
void Auto5::payroll_variation() {
    payroll_vst = 0;
    // Health, pension and risks; an apprentice's base is the minimum wage, a part-time
    // worker's its scale; a month split by a transfer between two administrators has a record
    // for each part, which the whole month's payroll would count twice.
    const std::string kind = up_fund(SER.TIPO.str());
    if (kind != "S" && kind != "P" && kind != "R") return;
    const std::string type = AMA.COD_TIPO.clip();
    if (apprentice_fund(type) || type == "51" || type == "65" || type == "66") return;
    if (dias_tda > 0) return;
    const std::string group = rt::clip(P.AGRUP_CREE);
    if (group.empty()) return;
    const std::string who = " MLQ.EMPLEADO = " + FNSQLFMT(AMA.EMPLEADO.str()) + " AND ";
    double earned = 0;
    // No document is passed, so the sum covers this employee code alone, whatever CreeXEMP says.
    if (!earned_in_month(group, who, earned, AMA.EMPLEADO.str())) return;
    // A month with leave, incapacities or vacation has the base of its days from their
    // novelties, and the payroll may pay them ahead or behind the month they fall in: what it
    // paid for time (the basic salary and the novelties' concepts) comes off whole, and the
    // rest, less what the record already holds as variation, is the month's variable pay.
    double declared = ibc;
    // Example: 1,500,000 earned, of which 1,100,000 for time, leaves 400,000; with 100,000 already
    // in valor_vst, 300,000 is added. Comparing with valor_vst instead of ibc is needed because
    // the time has been taken off the earned side.
    if (dias_sln + dias_ige + dias_lma + dias_lmaP + dias_vac + dias_irp + dias_arp > 0) {
        const std::string time_group = rt::clip(P.AgrupTiempo);
        // Without a grouping for time the paid days cannot be separated, so the base is left
        // untouched.
        if (time_group.empty()) return;
        double time_paid = 0;
        if (!earned_in_month(time_group, who, time_paid, AMA.EMPLEADO.str())) return;
        earned -= time_paid;
        declared = valor_vst;
    }
    // An integral salary contributes on its salary part, the payroll's as the record's.
    if (up_fund(ESE.SAL_INT.str()) == "S" && up_fund(P.SalBase) != "T")
        earned = earned * (1 - PSS.POR_SAL_INT / 100);
    const double over = rt::round_to(earned - declared, 1);
    debug(" VST NOMINA EMPLEADO " + EMPLEADO + " devengado " + rt::num_text(earned) + " base " +
          rt::num_text(ibc));
    // Differences under one are ignored, negative ones included, so this method does not lower a
    // base.
    if (over < 1) return;
    payroll_vst = over;
    ibc += over;
    valor_vst += over;
}

// Chooses the rate of the health service: the combination's own rate if it has one, then the
// lowered rate when the income chosen by CREE_BASE is under TOPECREE. It relies on the figures
// left by BUSCA_DEV.
void Auto5::TARIFA_CREE() {
    if (Aplica_CREE == 0 || up_fund(SER.TIPO.str()) != "S") return;
    // Done before the cap is looked at, so the combination's rate also holds for employees who do
    // not qualify for the lowered one.
    if (ESV.APORTE > 0) tarifa = ESV.APORTE;
    if (TOPECREE <= 0) return;
    const std::string base = up_fund(P.CREE_BASE);
    const bool integral = up_fund(ESE.SAL_INT.str()) == "S";
    // The comparisons are strict: with a cap of 10,000,000, an income of 9,999,999 is under it and
    // 10,000,000 is not. IBC and IBCI require both the record's base and the earned income to be
    // under; IBCI and IBCS also leave out integral salaries. An unlisted base compares the earned
    // income alone.
    bool under = false;
    if (base == "DS")
        under = TOPECREE > BASICO;
    else if (base == "IBC")
        under = TOPECREE > AMA.IBC && TOPECREE > DEVENGADOS;
    else if (base == "IBCI")
        under = TOPECREE > AMA.IBC && TOPECREE > DEVENGADOS && !integral;
    else if (base == "IBCS")
        under = TOPECREE > AMA.IBC && !integral;
    else
        under = TOPECREE > DEVENGADOS;
    if (P.AutolDebug != 0 || P.DebugCREE != 0)
        trace(" TARIFA_CREE EMPLEADO " + EMPLEADO + " LOC:TOPECREE " + rt::num_text(TOPECREE) +
              " AMA:IBC " + rt::num_text(AMA.IBC) + " LOC:DEVENGADOS " + rt::num_text(DEVENGADOS) +
              " base " + base);
    if (!under || apprentice_fund(AMA.COD_TIPO.clip())) return;
    // A rate that already equals MOD.TARIFA_PLAI to three decimals is kept, and so is a
    // pensioner's.
    if (!rt::same_decimal(tarifa, MOD.TARIFA_PLAI, 3) && AMA.PENSIONADO.clip() != "1") {
        tarifa = 40;
        if (P.AutolDebug != 0 || P.DebugCREE != 0)
            trace(" CAMBIA TARIFA_CREE LOC:APLIC_CREE " + rt::num_text(Aplica_CREE) + " EMPLEADO " +
                  EMPLEADO);
    }
}

// Sets the base and percentages of the fund by the service's method: P takes the service's
// percentage between two limits, T looks up a table by the base in minimum wages. With another
// method the values stay as the caller left them.
void Auto5::BASE_PORC_FONDO() {
    const std::string how = up_fund(SER.TIPOCALCFND.str());
    debug(" SER:TIPOCALCFND " + how + " AMA:IBC " + rt::num_text(AMA.IBC));
    if (how == "P") {
        // Below TOPE_MIN base_fondo is not touched, though the percentage is still set. Above
        // TOPE_MAX the base is cut: limits of 4,000,000 and 25,000,000 turn an IBC of 30,000,000
        // into 25,000,000.
        if (AMA.IBC >= SER.TOPE_MIN) {
            base_fondo = AMA.IBC;
            if (SER.TOPE_MAX < base_fondo) base_fondo = SER.TOPE_MAX;
        }
        porc_fondo = SER.PORC_FONDO;
        return;
    }
    if (how != "T") return;
    // Each later choice overrides the earlier ones, so the order is the priority: the service's
    // table, the one of TABLA_LEY2381, the pensioners', then the one set for the contributor type.
    TablaFnd = rt::clip(SER.TABLAFND.str());
    TABLA_LEY2381();
    if (!up_fund(P.TablaFndPen).empty() && AMA.PENSIONADO.clip() == "1")
        TablaFnd = rt::clip(P.TablaFndPen);
    const std::string own = rt::clip(Parameters::fund_table_of(AMA.TIPO_COTIZANTE.clip()));
    if (!own.empty()) TablaFnd = own;
    basetabla = AMA.IBC;
    // Must come before the lookup: besides the additional amount it may replace TablaFnd once
    // more, for a pensioner's health record.
    BUSCAR_IBC_ADIC();
    if (ValorAdicIbc > 0) {
        basetabla += ValorAdicIbc;
        trace(" Nueva basetabla$ " + rt::num_text(basetabla) + " Autol:ValorAdicIbc " +
              rt::num_text(ValorAdicIbc));
    }
    // The bands are in minimum wages: 5,000,000 with a wage of 1,000,000 looks up 5. The test
    // avoids a division by zero.
    if (VSY.SAL_MIN_LEGA > 0) basetabla = basetabla / VSY.SAL_MIN_LEGA;
    debug(" TABLA FONDO " + TablaFnd + " basetabla$ " + rt::num_text(basetabla));
    // Without a band there is no contribution: the base, the fund's value and the first rate in
    // the TIM buffer are zeroed so that nothing of an earlier lookup remains in them.
    if (O_TABIMP(TablaFnd, basetabla) == 0) {
        TIM.VAR_IMP_01 = 0;
        AMA.FONDO_SOLI = 0;
        base_fondo = 0;
        debug("No liquidado Por Factor de Tabla de Impuestos no encontrado ");
        return;
    }
    // The base is the record's own IBC; the additional amount served to choose the band and is not
    // charged.
    base_fondo = AMA.IBC;
    // O_TABIMP leaves the band found in the TIM buffer, whose three rates are scaled down by a
    // thousand here.
    porc_fondo = TIM.VAR_IMP_01 / 1000;
    porc_fondo2 = TIM.VAR_IMP_02 / 1000;
    porc_fondo3 = TIM.VAR_IMP_03 / 1000;
}

// Replaces TablaFnd for a pension service when the employee is marked in MNJACAI, the option is S
// and the month has reached the starting period. If a condition fails, the table already chosen
// stays.
void Auto5::TABLA_LEY2381() {
    debug(" TABLA_LEY2381 Autol:AplicaLey2381 " + P.AplicaLey2381 + " Autol:PeriodoLey2381 " +
          P.PeriodoLey2381 + " ESE:MNJACAI " + ESE.MNJACAI.str());
    if (up_fund(SER.TIPO.str()) != "P" || ESE.MNJACAI.clip() != "1") return;
    if (rt::clip(P.AplicaLey2381) != "S") return;
    const std::string period = rt::clip(P.PeriodoLey2381);
    if (period.empty()) return;
    const std::string month = std::string(rt::first_chars(GLO.ANO.str(), 4)) +
                              std::string(rt::first_chars(GLO.MES.str(), 2));
    // Compared as text, which follows the calendar as long as both are four digits of year and two
    // of month: 202506 sorts before 202507.
    if (month < period) return;
    if (rt::clip(P.TablaLey2381).empty()) return;
    TablaFnd = rt::clip(P.TablaLey2381);
}

// Leaves in ValorAdicIbc the amount that BASE_PORC_FONDO adds to choose the band, or zero. On the
// way it may switch TablaFnd to the pensioners' health table, even when no additional variable is
// configured.
void Auto5::BUSCAR_IBC_ADIC() {
    ValorAdicIbc = 0;
    debug(" BUSCAR_IBC_ADIC Autol:TablaSalPen " + P.TablaSalPen + " Autol:VarEmpAdic " +
          P.VarEmpAdic);
    if (!up_fund(P.TablaSalPen).empty() && up_fund(SER.TIPO.str()) == "S" &&
        AMA.PENSIONADO.clip() == "1") {
        TablaFnd = rt::clip(P.TablaSalPen);
        SER.TIPOCALCFND = "T";
    }
    if (rt::clip(P.VarEmpAdic).empty()) return;
    // Repositions the shared EMP buffer on the record's employee, and it stays there afterwards;
    // if he is not found the buffer is left cleared and the miss is traced.
    EMP.clear();
    EMP.EMPLEADO = AMA.EMPLEADO.str();
    if (!EMP.get(EMP.EMPLLAVE)) {
        EMP.clear();
        trace(" NO ENCONTRO EL EMPLEADO AMA:EMPLEADO " + AMA.EMPLEADO.str() + " " + EMPLEADO);
    }
    const double n = rt::to_number(rt::clip(P.VarEmpAdic));
    // VarEmpAdic is the number of an employee variable from 1 to 10: 3 reads the third, while 0 or
    // 11 gives no additional amount. The range check also keeps the conversion to eight bits
    // within bounds.
    ValorAdicIbc = n >= 1 && n <= 10 ? LEERVRBTRB(static_cast<std::uint8_t>(n)) : 0;
}

// The adjustment of the solidarity subaccount comes before the sum, so that the total includes it:
// 86,200 in both subaccounts with operator 1 gives 86,180 + 86,200 = 172,380.
void Auto5::SUMA_SUBCUENTAS() {
    if (rt::clip(P.Operador) == "1" && AMA.SUBCTA_SOLIDARIDAD == 86200)
        AMA.SUBCTA_SOLIDARIDAD = 86180;
    debug(" VARIABLE Autol:FndSumSubcta " + P.FndSumSubcta);
    // Unless the option is S, FONDO_SOLI keeps the value it had, even if the subaccount was
    // adjusted above.
    if (up_fund(P.FndSumSubcta) == "S")
        AMA.FONDO_SOLI = AMA.SUBCTA_SOLIDARIDAD + AMA.SUBCTA_SUBSISTENCIA;
}

}  // namespace QIRNA::auto5
