// Procedure 1: the withholding by the income-tax table in tax value units. The period's
// taxable base becomes a table base (projected to a month as the concept says, or another
// grouping's value), the table base in UVT finds its bracket, the bracket's marginal rate,
// subtracted and added UVT give an effective rate, and that rate applies to the period's
// base. The rate may instead come from another concept recorded in the period, and the
// result may be recorded under a concept of its own.
#include <string>
#include <vector>

#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

using basic_salary::read_param;

void Lq074::PORPRCD1() {
    wBaseT = w_Base_V;
    IngresoMes = 0;
    if (GLO.F_I <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= GLO.F_F && up_is(TBC.PM1PS3.str(), "O"))
        IngresoMes = 1;
    // The table base projected to a whole month.
    const auto to_month = [this] {
        return ratio(w_Base_V, wHrsMes, "horas del mes") * TNM.HORS_POR_MES;
    };
    const std::string mode = up(TBC.PROYECTARRET.str());
    const std::string table_projection = up(TBC.PM1PS3.str());
    if (second()) {
        // The second policy: "N" and "ME" leave the base; only an exact "T" comes first;
        // "C" projects only in the period that ends the month, by the working-time factor.
        if (mode == "N" || mode == "ME") {
        } else if (TBC.PM1PS3.clip() == "T") {
            wBaseT = ratio(w_Base_V, wHrsMes, "horas del mes") * wHrsTtl;
        } else if (wFinMes == 0) {
            if (TBC.PM1PS1.clip() == "P") {
                if (TNM.DIAS_P < 30) wBaseT = to_month();
            } else if (up_is(TBC.PROYBASTAB.str(), "S") && TNM.DIAS_P < 30) {
                wBaseT = to_month();
            }
        } else if (table_projection == "C") {
            Fact = O_FACTOR(EMP.JORNADA.str());
            wBaseT = TNM.HORS_POR_MES * Fact * ratio(w_Base_V, wHrsMes, "horas del mes");
        } else if (IngresoMes == 1) {
            wBaseT = to_month();
        }
    } else if (mode == "N") {
        if (table_projection == "C") {
            if (TBC.APLFACTORTOP.clip() == "S")
                wBaseT = TNM.HORS_POR_MES * Fact * ratio(w_Base_V, wHrsMes, "horas del mes");
            else
                wBaseT = to_month();
        }
    } else if (mode == "ME" || mode == "MT" || mode == "P1") {
        // The withholding itself is brought back to the period.
    } else if (table_projection == "T") {
        wBaseT = ratio(w_Base_V, wHrsMes, "horas del mes") * wHrsTtl;
    } else if (table_projection == "C") {
        wBaseT = to_month();
    } else if (wFinMes == 0) {
        if (TBC.PM1PS1.clip() == "P") {
            if (TNM.DIAS_P < 30) wBaseT = to_month();
        } else if (up_is(TBC.PROYBASTAB.str(), "S") && TNM.DIAS_P < 30) {
            wBaseT = to_month();
        }
    } else if (IngresoMes == 1) {
        wBaseT = to_month();
    }
    // By the hours paid, unless on vacation.
    read_param(TBC.MNJHRSPAG, "MnjHrsPag");
    const std::string by_hours = up(TBC.MNJHRSPAG.str());
    if ((by_hours == "S" || by_hours == "VM") && !(GLO.W_VAC > 0) && wHrsPgd > 0) {
        if ((by_hours == "S" && wHrsMes > wHrsPgd) || (by_hours == "VM" && wHrsPgd != wHrsMes))
            wBaseT = w_Base_V / wHrsPgd * TNM.HORS_POR_MES;
    }
    if (debugging())
        debug(" PORPRCD1 w_Base_V$ " + rt::num_text(w_Base_V) + " wBaseT$ " + rt::num_text(wBaseT) +
              " wHrsMes$ " + rt::num_text(wHrsMes) + " wFinMes# " + rt::num_text(wFinMes));
    if (second()) {
        TABLAPROCE1();
        VERPRIMAS();
        return;
    }
    // The concept records the table base.
    if (TBC.SOLOPROC1.clip() == "S") {
        GLO.W_VLR_LIQ = wBaseT;
        return;
    }
    OTRABASE();
    TABLAPROCE1();
    VERPRIMAS();
}

void Lq074::OTRABASE() {
    if (TBC.OTRABASPROC1.clip() != "S" || TBC.AGRUPOTRABAS.blank()) return;
    double other = O_BASELQ(TBC.AGRUPOTRABAS.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    LOC.AGRBASEALIAS = TBC.AGRUPOTRABAS.str();
    LOC.TIPOALIAS = 0;
    BASELQALIAS();
    other += WBaseLqAlias;
    if (other > 0) wBaseT = other;
}

void Lq074::TABLAPROCE1() {
    read_param(TBC.EXCALMES, "ExcAlMes");
    wBaseconvertir = wBaseT;
    PORCPTO();
    if (SEGUIR == 1) CONVERTIRAUVT();
    if (w_TImp <= 0) {
        GLO.W_VLR_LIQ = 0;
        if (debugging())
            debug(" Rango de Impuesto No encontrado TImp# " + rt::num_text(w_TImp) + " " +
                  rt::num_text(GLO.W_VLR_LIQ));
        return;
    }
    // A monthly withholding brought back to the period's hours.
    const std::string mode = up(TBC.PROYECTARRET.str());
    const bool monthly_then_period =
        second()
            ? (up_is(TBC.PROYRET.str(), "S") && mode != "N") || mode == "ME"
            : (up_is(TBC.PROYRET.str(), "S") && mode != "N") || (mode == "ME" && wFinMes == 0) ||
                  mode == "MT" || (mode == "P1" && wFinMes == 0);
    w_vlr_liqUVT = w_Base_V * (LOC.RFTE_ACT / 100) / TBC.VLR_2;
    if (monthly_then_period)
        w_vlr_liqUVT = ratio(w_vlr_liqUVT, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    const std::string how = up(TBC.TIPOIMP.str());
    if (how == "V") {
        LOC.VALORIMP = w_vlr_liqUVT;
        if (!up_is(TBC.EXCALMES.str(), "S"))
            LOC.VALORIMP = ratio(w_vlr_liqUVT, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
        if (IngresoMes == 1) LOC.VALORIMP = w_vlr_liqUVT;
        GLO.W_VLR_LIQ += LOC.VALORIMP;
    } else if (how == "K") {
        GLO.W_VLR_LIQ += ratio(w_vlr_liqUVT, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    } else {
        GLO.W_VLR_LIQ += w_vlr_liqUVT;
    }
    GLO.MLQBASE = w_Base_V;
    GLO.MLQPRO_BASE = LOC.RFTE_ACT;
    if (debugging())
        debug("   Valor Retencion Mensual " + rt::num_text(w_vlr_liqUVT) +
              "   Fin de TABLAPROCE1 Base de Tabla " + rt::num_text(wBaseT) + " % " +
              rt::num_text(LOC.RFTE_ACT) + " GLO:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
}

void Lq074::PORCPTO() {
    SEGUIR = 1;
    read_param(TBC.TIPPORC, "TipPorc");
    if (!up_is(TBC.TIPPORC.str(), "C")) return;
    read_param(TBC.CPTOPORC, "CptoPorc");
    if (TBC.CPTOPORC.blank()) return;
    // The other concept's line of the period: the first policy selects keys and reads each
    // line by its key, the second takes whole lines as selected.
    const std::string statement =
        std::string(second() ? " SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = "
                             : " SELECT MLQ.CNSMLQ FROM MLQ  WHERE  MLQ.TIPO_NOM = ") +
        FNSQLFMT(GLO.TIPO_NOM) + " AND " + " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " MLQ.MES = " + FNSQLFMT(GLO.MES) + " AND " +
        " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
        " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
        " MLQ.CONCEPTO = " + FNSQLFMT(TBC.CPTOPORC.str());
    if (debugging()) debug(" --PorCpto TBC:CptoPorc" + TBC.CPTOPORC.clip() + " " + statement);
    rt::OpenedHere mlq(MLQ);
    if (!MLQ.send_sql(statement)) {
        coded_stop(" ");
        return;
    }
    std::vector<std::int32_t> ids;
    if (second()) {
        if (MLQ.next()) LOC.PORCENT = MLQ.POR_BASE;
    } else {
        while (MLQ.next()) ids.push_back(MLQ.CNSMLQ);
    }
    // The first line that can be read gives the rate.
    for (std::int32_t id : ids) {
        MLQ.clear();
        MLQ.CNSMLQ = id;
        if (!MLQ.get(MLQ.MLQLLAVE0)) continue;
        LOC.PORCENT = MLQ.POR_BASE;
        break;
    }
    if (LOC.PORCENT > 0) {
        LOC.RFTE_ACT = LOC.PORCENT;
        w_TImp = 1;
        SEGUIR = 0;
    }
}

void Lq074::CONVERTIRAUVT() {
    if (wBaseconvertir <= 0) return;
    LOC.TASAMARG = 0;
    LOC.DSCTOUVT = 0;
    LOC.ADICCUVT = 0;
    LOC.RFTE_ACT = 0;
    // The base in tax value units.
    wBaseT = ratio(wBaseconvertir, TBC.VLRUVT, "valor de la UVT");
    if (debugging())
        debug(" INICIA CONVERTIR A UVTS Tbc:VlrUVT " + rt::num_text(TBC.VLRUVT) + " wBaseT$ " +
              rt::num_text(wBaseT) + " Clase " + PRF.CLASE_TIMP.clip());
    // The bracket's tax in UVT and its effective rate.
    const TableTax t = table_tax(PRF.CLASE_TIMP.str(), wBaseT);
    w_TImp = t.found;
    if (w_TImp == 0) return;
    // The second policy's minimum withholding has a formula of its own.
    if (second() && TBC.RETMINIMA.clip() == "S") {
        CALCULO_MINIMA();
        return;
    }
    LOC.TASAMARG = t.marginal;
    LOC.DSCTOUVT = t.subtracted;
    LOC.ADICCUVT = t.added;
    Impuesto = t.tax;
    LOC.RFTE_ACT = t.rate;
    if (debugging())
        debug(" CALCULO_NORMAL Impuesto$ " + rt::num_text(Impuesto) + " LOC:RFTE_ACT " +
              rt::num_text(LOC.RFTE_ACT));
}

void Lq074::PROYECTA_() {
    if (up_is(TBC.PM1PS3.str(), "T")) {
        w_vlr_liq = ratio(w_vlr_liq, wHrsTtl, "horas del periodo") * wHrsMes;
    } else if (wFinMes == 0) {
        if (TBC.PM1PS1.clip() == "P" && TNM.DIAS_P < 30)
            w_vlr_liq = ratio(w_vlr_liq, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    } else if (TBC.PM1PS3.clip() == "C") {
        w_vlr_liq = ratio(w_vlr_liq, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    }
}

void Lq074::CPTOPROC1() {
    if (EMP.PROCEDIMTO.clip() != "1") return;
    // A refund of the month's excess is recorded once, under its own concept.
    if (refund_moved != 0) return;
    read_param(TBC.CPTOPROC1, "CptoProc1");
    if (TBC.CPTOPROC1.blank()) return;
    // The value goes to the procedure-1 concept, as a deduction.
    TabCEntry& entry = GLO.TAB_C.buffer;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.TBCCONCEPTO = entry.CONCEPTO.str();
    entry.TIPO = "2";
    entry.CONCEPTO = TBC.CPTOPROC1.clip();
    if (GLO.W_VLR_LIQ > 0) {
        REDONDEO();
        O_MVTLIQ();
        entry.REDONDEO = TBC.REDONDEOORG.clip();
    }
    // Nothing more is recorded under the computed concept.
    entry.TIPO = LOC.TBCTIPO.str();
    entry.CONCEPTO = LOC.TBCCONCEPTO.str();
    GLO.W_VLR_LIQ = 0;
}

}  // namespace withholding
