// The record's base on its service: the salary part of an integral salary, the novelty days
// off the base (off the days themselves on a risk service), the days of a part-time worker
// by hours, the base prorated by days with the novelty values added, the non-salary base,
// the minimum and the cap, the base's rounding, the earned income, the solidarity fund or
// table rate, and the contribution.
#include <algorithm>
#include <string>

#include "common/rounding.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

namespace {

std::string up_service(std::string_view s) {
    return rt::upper(rt::clip(s));
}

std::int32_t whole_service(double v) {
    return static_cast<std::int32_t>(rt::to_whole(v));
}

}  // namespace

// The steps share the members sal_bas, ibc, dias_cot and dias_nv, each reading what the one before
// left, so their order is fixed: days before the proration, the base before cap and rounding, and
// AMA.IBC before the fund and the contribution.
void Auto5::LIQUIDA_SERVICIO() {
    AMA.SAL_BAS = rt::round_to(sal_base, 1);
    // The percentage is the part that is not salary: with POR_SAL_INT at 30, a sal_bas of
    // 20,000,000 goes on as 14,000,000. ASOCIACION_VALOR shrinks alike, because CalculaIBC
    // subtracts it from this same base. AMA.SAL_BAS was set just before and keeps the full salary.
    if (up_service(ESE.SAL_INT.str()) == "S" && rt::upper(P.SalBase) != "T") {
        sal_bas = sal_bas * (1 - PSS.POR_SAL_INT / 100);
        ASOCIACION_VALOR = ASOCIACION_VALOR * (1 - PSS.POR_SAL_INT / 100);
    }
    ibc = rt::truncate(sal_bas);
    const std::string type = AMA.COD_TIPO.clip();
    const bool floor_type = type == "65" || type == "66";
    dias_nv = 0;
    if (!floor_type) {
        diasnovedad();
        DIASCOTIZ51();
    }
    // On a risk service diasnovedad has already lowered dias_cot and left dias_nv at 0, so nothing
    // is taken off twice. Novelty days beyond the contributed ones give 0, not a negative count:
    // 10 - 12 becomes 0.
    dias_ibc = std::max(dias_cot - dias_nv, 0);
    if (dias_ibc < 1) dias_ibc = 0;
    // Overtime, surcharges and commissions are salary (labour code art. 127) and enter the
    // base: what the month's payroll paid above the base and its non-salary part is the
    // month's transitory variation.
    if (up_service(P.IbcDesTop) == "S") {
        // CalculaIBC rewrites ibc, so the place of AJUSTAR_IBC matters: here it runs ahead of the
        // proration, in the other branch after the prorated base, the non-salary base and the
        // payroll variation.
        AJUSTAR_IBC();
        CalculaIBC();
        BASENSAL();
        payroll_variation();
    } else {
        CalculaIBC();
        BASENSAL();
        payroll_variation();
        AJUSTAR_IBC();
    }
    CalcularTopeMax();
    if (!ESS.REDONDEO_IBC.blank()) {
        IBC_();
    } else {
        // Without a rounding rule the base is declared to the peso.
        AMA.IBC = rt::truncate(ibc);
        IBC = AMA.IBC;
    }
    if (ult_sal > 0) AMA.SAL_BAS = ult_sal;
    // Raises the recorded salary of an integral employee to the declared base, so that the record
    // does not show a salary below its own base. It needs the AMA.IBC settled above.
    if (ESE.SAL_INT.clip() == "S" && rt::clip(P.CAMB_SALBAS) == "S" && AMA.IBC > AMA.SAL_BAS)
        AMA.SAL_BAS = AMA.IBC;
    BUSCA_DEV();
    DIAS_COT_65_66();
    const std::string kind = up_service(SER.TIPO.str());
    // Setting TIPOCALCFND to "T" in SER's buffer is what makes solidarity_fund take its table
    // branch for a health service, so this has to come before that call.
    if (!up_service(P.TablaSalPen).empty() && kind == "S" && AMA.PENSIONADO.clip() == "1") {
        TablaFnd = rt::clip(P.TablaSalPen);
        SER.TIPOCALCFND = "T";
    }
    if (SER.IND_CALC.clip() == "I") solidarity_fund();
    if (up_service(P.RoundEXTRAnJ) != "S") {
        REDONDEOCOLOMBIA();
    } else {
        const std::string rule = ESS.REDONDEO_APT.clip();
        // tarifa is per thousand: a base of 2,000,000 at 125 gives 250,000 before rounding.
        const double amount = AMA.IBC * tarifa / 1000;
        if (rule == "U" || rule.empty())
            AMA.COTIZ_OBL = nudged(amount, 1);
        else if (rule == "D")
            AMA.COTIZ_OBL = nudged(amount, 10);
        else if (rule == "C")
            AMA.COTIZ_OBL = nudged(amount, 100);
        else if (rule == "M")
            AMA.COTIZ_OBL = nudged(amount, 1000);
    }
    SUMAR_SLN();
    if (P.AutolDebug != 0 || P.DebugCREE != 0)
        trace(" LIQUIDA_SERVICIO EMPLEADO " + EMPLEADO + " SERVICIO " + AMA.SERVICIO.clip() +
              " AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT) + " AMA:IBC " + rt::num_text(AMA.IBC) +
              " LOC:TARIFA " + rt::num_text(tarifa) + " AMA:COTIZ_OBL " +
              rt::num_text(AMA.COTIZ_OBL) + " AMA:VALOR_NRET " + rt::num_text(AMA.VALOR_NRET));
}

// Two outcomes by service. On "P" the fund is written as amounts of its own and tarifa stays; on
// another service, with calculation type "T", the percentage found replaces tarifa, which the
// contribution then uses. That is why it runs before the contribution is worked out.
void Auto5::solidarity_fund() {
    if (up_service(SER.TIPO.str()) != "P") {
        if (up_service(SER.TIPOCALCFND.str()) != "T") return;
        BASE_PORC_FONDO();
        if (porc_fondo > 0) {
            // Turns a percentage into the per-thousand unit of tarifa: 4 becomes 40. A percentage
            // of 0 leaves the service's own rate in force.
            tarifa = porc_fondo * 10;
            ESV.APORTE = tarifa;
        }
        return;
    }
    BASE_PORC_FONDO();
    AMA.PORC_FONDO = porc_fondo * 10;
    // Overrides the entity's fund rounding in ESS's buffer, and must precede the copy into rule,
    // which the lambda below reads.
    if (rt::clip(P.NuevRedon) == "S") ESS.REDONDEO_FND = "E";
    const std::string rule = rt::upper(ESS.REDONDEO_FND.str());
    auto rounded = [&](double p) {
        const double v = base_fondo * p / 100;
        if (rule == "D") return nudged(v, 10);
        if (rule == "C") return nudged(v, 100);
        if (rule == "M") return nudged(v, 1000);
        if (rule == "E") return O_REDONDEO(v, "2");
        return nudged(v, 1);
    };
    // The three amounts are rounded separately, so the two sub-accounts need not add up to
    // FONDO_SOLI. SUMA_SUBCUENTAS comes after all three are set.
    AMA.FONDO_SOLI = rounded(porc_fondo);
    AMA.SUBCTA_SOLIDARIDAD = rounded(porc_fondo2);
    AMA.SUBCTA_SUBSISTENCIA = rounded(porc_fondo3);
    SUMA_SUBCUENTAS();
}

// Takes novelty days off in one of two ways. With 30 days and 5 of vacation, a risk service ends
// with DIAS_COT 25 and dias_nv 0, while pension or health keeps DIAS_COT 30 and returns dias_nv 5
// for the caller to subtract.
void Auto5::diasnovedad() {
    dias_nv = 0;
    dias_cotR = 0;
    dias_rstR = 0;
    const std::string kind = up_service(SER.TIPO.str());
    if (kind == "R") {
        BASENLAB =
            valor_sln + valor_ige + valor_lma + Valor_lmaP + valor_vac + valor_irp + valor_arp;
        // BASENLAB has to be summed before this, since CalculaIBC later needs the full novelty
        // value on a risk service. The zeroed values then drop out of suma_Vlr_nov, and so out of
        // the risk base.
        if (up_service(P.RevNvnRP) != "S")
            valor_sln = valor_ige = valor_lma = Valor_lmaP = valor_vac = 0;
        // The days of a leave, maternity's or paternity's, are no days of risk.
        dias_rst = whole_service(dias_irp + dias_arp + dias_sln + dias_ige + dias_lma + dias_lmaP +
                                 dias_vac);
        // dias_cotR is what remains of the contributed days after the diasAtras ones: 30 less 12
        // leaves 18. If they exceed the contributed days both counts go back to 0. It reads
        // AMA.DIAS_COT before the reduction below.
        if (INCATRAS == 1) {
            dias_rstR = whole_service(diasAtras_IRP + diasAtras_ARP + dias_sln + diasAtras_Ige +
                                      diasAtras_lma + dias_vac);
            if (dias_rstR > 0) {
                dias_cotR = AMA.DIAS_COT - dias_rstR;
                if (dias_cotR < 0) dias_cotR = dias_rstR = 0;
            }
        }
        ndisrst = dias_rst + dias_rstR;
        if (ndisrst > 0) {
            AMA.DIAS_COT = std::max(AMA.DIAS_COT - ndisrst, 0);
            dias_cot = AMA.DIAS_COT;
        }
        // With no days left at risk, the transitory and non-salary values are dropped too;
        // otherwise CalculaIBC would still add valor_vst to a base of no days.
        if (dias_cot <= 0) {
            dias_cot = 0;
            valor_vst = 0;
            valor_nsal = 0;
        }
    } else if (kind == "P" || kind == "S") {
        dias_nv = whole_service(dias_sln + dias_ige + dias_lma + dias_lmaP + dias_vac);
        // Pairs with CalculaIBC, which under the same flag adds valor_irp and valor_arp back: the
        // days leave the proration and their value returns.
        if (rt::upper(P.ATAFSP) == "S") dias_nv += dias_irp + dias_arp;
    }
    debug(" diasnovedad SER:TIPO " + kind + " dias_nv# " + rt::num_text(dias_nv) +
          " AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT) + " dias_cot# " + rt::num_text(dias_cot));
}

// Derives a type 51 worker's days from the month's hours, weighted by percentage and signed by
// concept: 96 hours over a day of 8 give 12 days. It runs after diasnovedad and replaces the days
// left there; a failed query or no positive hours keeps them.
void Auto5::DIASCOTIZ51() {
    HORASLAB = 0;
    if (rt::to_number(AMA.COD_TIPO.clip()) != 51 || rt::clip(P.AgrupDias51).empty()) return;
    LEER_TNM_EMP();
    FILTRADO = " SELECT SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") +
               " THEN ACU.HORAS * CAD.PORCENT / 100 ELSE " +
               " (ACU.HORAS * CAD.PORCENT / 100) * -1 END)  FROM ACU,CAD " +
               " WHERE  ACU.CONCEPTO = CAD.CONCEPTO AND " +
               " ACU.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
               " ACU.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
               " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               " CAD.AGRUPACION = " + FNSQLFMT(P.AgrupDias51);
    if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return;
    while (WQBS.next()) HORASLAB = rt::to_number(WQBS.C1.clip());
    HORASJOR = TNM.HRS_DIA * fact;
    if (HORASJOR <= 0) HORASJOR = 8;
    HORASLAB = HORASLAB / HORASJOR;
    if (HORASLAB > 0) {
        AMA.DIAS_COT = whole_service(HORASLAB);
        dias_cot = AMA.DIAS_COT;
    }
}

// Prorates as ibc / DIASCT * diasibcDvF and adds the novelty values: 3,000,000 / 30 * 25 + 500,000
// = 3,000,000. The rules first choose divisor and days; making the two equal is how a base is kept
// whole.
void Auto5::CalculaIBC() {
    DIASCT = 30;
    novedadVSP = 0;
    diasibcDv = dias_ibc;
    BASENSALINI = 0;
    if (INCATRAS == 1) diasibcDvR = dias_cotR;
    const std::string kind = up_service(SER.TIPO.str());
    const std::string rule = up_service(P.DiaCotRet);
    const bool variable = ESE.SAL_FIJO == 2 || ESE.SAL_FIJO == 5;
    if (rule == "S") {
        if (sumdias > 0) DIASCT = dias_ibc;
    } else if (rule == "T") {
        if (variable) {
            const std::string sub = up_service(P.UpdateSal2);
            if (sub == "C") {
                if (EMP.VAR_TRA_10 == 0) diasibcDv = DIASCT;
            } else if (sub == "S") {
                if (dias_ibc > 0) diasibcDv = DIASCT;
                // Brings the salary of a part month to 30 days: 1,000,000 over 10 days becomes
                // 3,000,000. The test for 0 days avoids the division.
                if (dias_ibc < 30) {
                    if (dias_ibc == 0)
                        trace(" CalculaIBC dias_ibc# 0, salario sin llevar a 30 dias: empleado " +
                              EMPLEADO + " servicio " + AMA.SERVICIO.clip());
                    else
                        sal_bas = sal_bas / dias_ibc * 30;
                }
            } else if (sub == "E" || sub == "V") {
                if (dias_ibc > 0) diasibcDv = DIASCT;
                if (diasibcDv == 0 && ibc > 0 && kind != "R") diasibcDv = DIASCT;
                if (sub == "E") {
                    // The minimum is proportional to the days: 1,500,000 a month over 20 days is
                    // 1,000,000, and a lower ibc is raised to it.
                    const double m = VSY.SAL_MIN_LEGA / 30 * dias_ibc;
                    MINIMOSAL =
                        rt::clip(P.NuevRedon) == "S" ? O_REDONDEO(m, "1") : rt::round_to(m, 1);
                    if (ibc < MINIMOSAL) ibc = MINIMOSAL;
                }
            } else if (dias_ibc > 0 && !EMP.IND_P_LIQ.blank()) {
                diasibcDv = DIASCT;
            }
        }
    } else if (rule == "X") {
        if (variable && dias_ibc > 0) diasibcDv = DIASCT;
    }
    diasibcDvF = INCATRAS == 1 ? diasibcDvR : diasibcDv;
    // Kept out of the proration and added back after it, whole or by sumdias: 300,000 with sumdias
    // 10 returns as 100,000.
    if (ASOCIACION_VALOR > 0) ibc = ibc - ASOCIACION_VALOR;
    suma_Vlr_nov = valor_sln + valor_ige + valor_lma + Valor_lmaP + valor_vac;
    // A divisor of 0 gives 0, and says which record.
    auto prorated = [&](double v, std::int32_t divisor, std::int32_t days, const char* what) {
        if (divisor == 0) {
            trace(std::string(" CalculaIBC ") + what + " 0, base 0: empleado " + EMPLEADO +
                  " servicio " + AMA.SERVICIO.clip());
            return 0.0;
        }
        return v / divisor * days;
    };
    if (SALINGRET > 0) {
        ibc = SALINGRET + suma_Vlr_nov;
    } else if (ESE.SAL_FIJO == 5) {
        if (up_service(P.IbcFijo5) == "S")
            ibc = prorated(ibc, DIASCT, diasibcDvF, "DIASCT#") + suma_Vlr_nov;
    } else {
        novedadVSP = kind == "R" ? BASENLAB : suma_Vlr_nov;
        // A work incapacity is a novelty of days on pension and health too: the month rebuilt
        // day by day leaves its days out as any novelty's, and its value comes back (below
        // with "ATAFSP" "S", here without it, its days being the record's own).
        const double work_incapacity = kind != "R" ? valor_irp + valor_arp : 0;
        if (VPS == 1 && novedadVSP + work_incapacity > 0) {
            CALCULAIBCVSP();
            if (IBCVSP > 0 && sumdias == 0) {
                ibc = IBCVSP + (up_service(P.ATAFSP) == "S" ? 0 : work_incapacity);
                // The base rebuilt by CALCULAIBCVSP already reflects the days, so the divisor is
                // made equal to them and the next test adds novelties without prorating again.
                DIASCT = diasibcDvF;
            }
        }
        if (DIASCT == diasibcDvF) {
            ibc = ibc + suma_Vlr_nov;
        } else if (cambioporfeb == 1) {
            // Uses February's own length as divisor: 28 days with 3 of novelty give ibc / 28 * 25.
            dias_FEB = std::max(Diafebrero - dias_nv, 0);
            ibc = prorated(ibc, Diafebrero, dias_FEB, "Diafebrero") + suma_Vlr_nov;
        } else {
            ibc = prorated(ibc, DIASCT, diasibcDvF, "DIASCT#") + suma_Vlr_nov;
        }
    }
    BASENSALINI = ibc;
    if (up_service(P.ATAFSP) == "S" && kind != "R") ibc += valor_irp + valor_arp;
    if (INCATRAS == 1 && kind == "R") ibc += valor_irp + valor_arp;
    ibc += valor_vst;
    if (ASOCIACION_VALOR > 0) {
        if (kind == "R" && diasibcDvF == 0) ASOCIACION_VALOR = 0;
        ibc += sumdias > 0 ? ASOCIACION_VALOR / 30 * sumdias : ASOCIACION_VALOR;
    }
    // Here diasnovedad left the novelty values in place, so the base that includes them is
    // prorated. With sumdias above 0 the method ends before COTIZANTE51 and the rounding.
    if (kind == "R" && up_service(P.RevNvnRP) == "S") {
        if (sumdias > 0) return;
        ibc = prorated(ibc, DIASCT, diasibcDv, "DIASCT#");
    }
    COTIZANTE51();
    ibc = O_REDONDEO(ibc, "1");
    debug(" CalculaIBC ibc$ " + rt::num_text(ibc) + " DIASCT# " + rt::num_text(DIASCT) +
          " diasibcDvF# " + rt::num_text(diasibcDvF) + " suma_Vlr_nov$ " +
          rt::num_text(suma_Vlr_nov) + " SALINGRET$ " + rt::num_text(SALINGRET));
}

void Auto5::COTIZANTE51() {
    if (rt::to_number(AMA.COD_TIPO.clip()) != 51) return;
    const std::string kind = up_service(SER.TIPO.str());
    if (kind == "R") {
        ibc = VSY.SAL_MIN_LEGA;
        dias_ibc = 30;
    } else if (kind == "P") {
        DIASCOT51();
    }
}

// Steps the base by weeks, in quarters of the minimum wage: with a minimum of 1,400,000, 7 days
// give 350,000, 8 give 700,000 and 22 give it whole. Without days ibc is unchanged.
void Auto5::DIASCOT51() {
    const double m = VSY.SAL_MIN_LEGA;
    if (dias_ibc <= 0) return;
    if (dias_ibc <= 7)
        ibc = m / 4;
    else if (dias_ibc <= 14)
        ibc = m / 4 * 2;
    else if (dias_ibc <= 21)
        ibc = m / 4 * 3;
    else
        ibc = m;
}

}  // namespace QIRNA::auto5
