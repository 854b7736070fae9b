// The record's contribution days and salary: the salary averaged over retirements or across
// a salary change, the worked intervals of an employee who entered or retired (with the
// absences inside each and the February supplement), the apprentice's minimum, the salary
// of a month with permanent variations, the February rule of the basic salary and the
// salary-type mark; then the per-service step.
#include <algorithm>
#include <string>

#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

namespace {

std::string up_auto5_days(std::string_view s) {
    return rt::upper(rt::clip(s));
}

bool apprentice(const std::string& type) {
    return type == "12" || type == "19" || type == "23" || type == "20";
}

std::int32_t day_number(rt::Date d) {
    return d.day_number();
}

rt::Date as_date(std::int32_t n) {
    return rt::Date::from_day_number(n);
}

}  // namespace

void Auto5::datos_ama() {
    if (nret > 0) {
        sal_bas = sal_bas / nret;
        cot_volaf = cot_volaf / nret;
        cot_volap = cot_volap / nret;
    }
    SALARIOINGRET();
    AMA.DIAS_COT = 30;
    sumdias = dias_ret + dias_ing;
    sal_bas_unit = rt::round_to(sal_bas, 1);
    VERICAINGRESOYRETIROS();
    dias_cot = AMA.DIAS_COT;
    AMA.DIAS_IRP = dias_irp;
    AMA.DIAS_ARP = dias_arp;
    copy_novelty_marks();
    SALAPRENDIZ();
    AMA.SAL_BAS = rt::round_to(sal_bas, 1);
    diascambiosal();
    sal_base = sal_bas;
    ASOCIACION();
    salary_type_mark();
    cambioporfeb = 0;
    DiafebreroRes = 0;
    Diafebrero = 0;
    // The employee's whole record: the earlier steps may leave only its code and document.
    {
        EMP.clear();
        EMP.EMPLEADO = AMA.EMPLEADO.str();
        if (!EMP.get(EMP.EMPLLAVE)) {
            EMP.clear();
            EMP.EMPLEADO = AMA.EMPLEADO.str();
            trace(" NO ENCONTRO EL EMPLEADO AMA:EMPLEADO " + AMA.EMPLEADO.str() + " Empleado " +
                  EMP.EMPLEADO.str() + " Ama:empleado " + AMA.EMPLEADO.str());
        }
    }
    if (!rt::clip(P.Concepto).empty()) {
        P.BasicoFeb = BasicoFebO;
        const std::string own = rt::clip(VARCPTGEN(P.Concepto, "No", "No", "Autol:BasicoFeb"));
        if (!own.empty()) P.BasicoFeb = own;
    }
    const std::string feb = up_auto5_days(P.BasicoFeb);
    if (feb == "J" || feb == "D") {
        Basicofebrero();
        if (Diafebrero < 30) {
            if (feb == "D") DiafebreroRes = 30 - Diafebrero;
            sal_bas = sal_base / 30 * Diafebrero;
            cambioporfeb = 1;
        }
    }
    debug(" datos_ama AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT) + " sal_bas$ " +
          rt::num_text(sal_bas) + " sal_base$ " + rt::num_text(sal_base) + " SALINGRET$ " +
          rt::num_text(SALINGRET) + " sumdias# " + rt::num_text(sumdias));
    LIQUIDA_SERVICIO();
}

void Auto5::salary_type_mark() {
    if (up_auto5_days(ESE.SAL_INT.str()) != "S") {
        if (up_auto5_days(P.Res454) != "S") return;
        AMA.SAL_INT = "F";
        if (ESE.SAL_FIJO == 2 || ESE.SAL_FIJO == 5 || ESE.SAL_FIJO == 7) AMA.SAL_INT = "V";
        if (up_auto5_days(P.SiempreFijo) == "S") AMA.SAL_INT = "F";
        return;
    }
    if (up_auto5_days(P.SalBase) == "S") sal_base = sal_base * (1 - PSS.POR_SAL_INT / 100);
    AMA.SAL_INT = "X";
}

void Auto5::Basicofebrero() {
    Diafebrero = 30;
    if (rt::format_number(rt::to_number(GLO.MES.str()), "@n02") != "02") return;
    if (ESE.SAL_FIJO == 2) return;
    const std::string feb = rt::clip(P.BasicoFeb);
    if (feb == "J") {
        if (sumdias > 0) return;
    } else if (feb == "D") {
        if (dias_ret > 0) return;
    } else {
        return;
    }
    LEER_NOM_EMP();
    if (NOM.CALENDARIO.clip() == "C") return;
    DayF = O_LASTDAY(CAT.F_FIN);
    datefeb = day_number(rt::make_date(2, DayF, rt::year_of(CAT.F_FIN)));
    Diafebrero = static_cast<std::int32_t>(rt::day_of(as_date(datefeb)));
}

void Auto5::LEER_NOM_EMP() {
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.str();
    NOM.CLASE_NOM = EMP.CLASE_NOM.str();
    if (!NOM.get(NOM.NOMLLAVE)) NOM.clear();
}

void Auto5::SALAPRENDIZ() {
    if (rt::clip(P.SalAprendiz) != "M" || PENSIONADO_COMP == 1) return;
    if (!apprentice(AMA.COD_TIPO.clip())) return;
    sal_bas = VSY.SAL_MIN_LEGA;
}

void Auto5::diascambiosal() {
    DIASCAMBIOSAL = std::abs(30 - dias_c);
    if (dias_c <= 0) return;
    const double after = stotal / dias_c;
    if (dias_c < 30) stotal = stotal + ult_sal * DIASCAMBIOSAL;
    sal_bas = stotal / 30;
    // The days of an unpaid leave are paid at neither salary: the days worked weigh each one,
    // so that the worked days' base is what the payroll paid for them.
    std::int32_t before = 0, since = 0;
    if (dias_c < 30) {
        const std::int32_t change = 31 - dias_c;  // the commercial day the new salary starts
        const std::string sln = rt::clip(PSS.NOVED_SLN.str());
        for (const NvsRow& n : QNVSIR.entries()) {
            if (sln.empty() || rt::clip(n.COD_NOVEDAD.str()) != sln || !n.F_INI) continue;
            if (rt::month_of(n.F_INI) != rt::month_of(CAT.F_FIN)) continue;
            const std::int32_t from =
                std::min<std::int32_t>(static_cast<std::int32_t>(rt::day_of(n.F_INI)), 30);
            const std::int32_t to =
                std::min<std::int32_t>(from + static_cast<std::int32_t>(n.DIAS) - 1, 30);
            before += std::max(0, std::min(to, change - 1) - from + 1);
            since += std::max(0, to - std::max(from, change) + 1);
        }
    }
    const std::int32_t worked = 30 - before - since;
    if ((before > 0 || since > 0) && worked > 0 && since <= dias_c && before <= DIASCAMBIOSAL) {
        sal_bas = (after * (dias_c - since) + ult_sal * (DIASCAMBIOSAL - before)) / worked;
    }
    if (rt::clip(P.SalAprendiz) == "M" && apprentice(AMA.COD_TIPO.clip()))
        sal_bas = VSY.SAL_MIN_LEGA;
}

void Auto5::SALARIOINGRET() {
    SALPROM = 0;
    SALINGRET = 0;
    SALARNOV = 0;
    const std::int32_t last = day_number(CAT.F_FIN);
    for (long i = 1; i <= QNVSINGRET.records(); ++i) {
        QNVSINGRET.get(i);
        const QnvsingretEntry& row = QNVSINGRET.buffer;
        if (row.F_INI <= 0 || row.F_INI > last) continue;
        std::int32_t days = row.DIAS_NOVEDAD;
        if (row.DIAS_RESTAR > 0 && row.DIAS_NOVEDAD - row.DIAS_RESTAR >= 0)
            days = row.DIAS_NOVEDAD - row.DIAS_RESTAR;
        const double salary = row.SAL_NOVEDAD;
        if (SALINGRET != 0 && salary != SALARNOV) VERICA_SAL();
        SALINGRET = SALINGRET + salary / 30 * days;
        SALARNOV = salary;
    }
    if (SALPROM > 0)
        sal_bas = SALPROM;
    else
        SALINGRET = 0;
}

double Auto5::history_salary(std::string_view who) {
    const double hours = TNM.DIAS_P * TNM.HRS_DIA;
    if (hours == 0) {
        trace(" " + std::string(who) + " tipo de nomina sin horas del periodo: empleado " +
              EMP.EMPLEADO.clip() + " registro " + AMA.SERVICIO.clip() + "; salario 0");
        return 0;
    }
    return rt::round_to(HSL.SALARIO / hours * TNM.HORS_POR_MES * fact *
                            O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str()),
                        1);
}

void Auto5::VERICA_SAL() {
    SALPROM = 0;
    FchUltSlr = 0;
    fact = O_FACTOR(EMP.JORNADA.str());
    HSL.clear();
    if (O_CNSHSL() != 0) {
        trace("   Empleado " + EMP.EMPLEADO.str() + " sin salario definido");
        return;
    }
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.str();
    if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();
    surcharges::put_working_time(CAT.F_INI);
    SALACT = history_salary("VERICA_SAL");
    const rt::Date changed = EMP.F_ULT_SALAR;
    if (!(CAT.F_INI <= changed && changed <= CAT.F_FIN)) return;
    BUSCAR_SALARIO_CAUSADO();
    SALPROM = SALACT / 30 * (day_number(CAT.F_FIN) - day_number(changed) + 1) +
              SALANT / 30 * (day_number(changed) - day_number(CAT.F_INI));
    debug(" VERICA_SAL SALACT$ " + rt::num_text(SALACT) + " SALANT$ " + rt::num_text(SALANT) +
          " SALPROM$ " + rt::num_text(SALPROM));
}

void Auto5::BUSCAR_SALARIO_CAUSADO() {
    // Each call starts afresh: without an earlier row the days before the change carry the
    // salary in force.
    SALANT = 0;
    FchUltSlr = 0;
    std::int32_t remembered = 0;
    FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY  HSL.F_AUMENTO ";
    if (ERROR_SQL(HSL.send_sql(FILTRADO))) return;
    while (HSL.next()) {
        if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
        if (HSL.F_AUMENTO > CAT.F_FIN) continue;
        FchUltSlr = day_number(HSL.F_AUMENTO);
        remembered = HSL.CNSHSL;
    }
    if (FchUltSlr == 0 || remembered == 0) {
        SALANT = SALACT;
        return;
    }
    HSL.clear();
    HSL.CNSHSL = remembered;
    if (!HSL.get(HSL.HSLLLAVE0)) {
        trace("NO PROCESADO - " + EMP.EMPLEADO.str() + "EMP:F_ULT_SALAR " +
              rt::format_date(EMP.F_ULT_SALAR, "@d6.") + " sin salario definido ");
        SALANT = SALACT;
        return;
    }
    SALANT = history_salary("BUSCAR_SALARIO_CAUSADO");
}

void Auto5::VERICAINGRESOYRETIROS() {
    if (SER.TIEMPO_T == 1 || sumdias <= 0) return;
    calcularintervalos();
    SALARIOINGRET();
    SALINGRET = SALINGRET / sumdias * AMA.DIAS_COT;
}

void Auto5::calcularintervalos() {
    const std::int32_t first = day_number(CAT.F_INI), last = day_number(CAT.F_FIN);
    DayF = std::min<std::int32_t>(O_LASTDAY(CAT.F_FIN), 30);
    UltFech = day_number(rt::make_date(rt::month_of(CAT.F_FIN), DayF, rt::year_of(CAT.F_FIN)));
    cod_novedad.clear();
    UltFechNvn = 0;
    const std::string retirement = up_auto5_days(PSS.NOVED_RET.str()),
                      entry = up_auto5_days(PSS.NOVED_ING.str());
    long rows = QNVSINGRET.records();
    for (long i = 1; i <= rows; ++i) {
        QNVSINGRET.get(i);
        std::int32_t date = QNVSINGRET.buffer.F_INI;
        if (date <= 0) continue;
        // The 31st counts as the 30th when deciding whether the month ends open.
        if (rt::day_of(as_date(date)) == 31) --date;
        if (date > last) continue;
        if (rows == 1) {
            manejofebrero_ingret();
            sumdias += sumdiafebrero;
        }
        cod_novedad = QNVSINGRET.buffer.COD_NOVEDAD.clip();
        UltFechNvn = date;
    }
    if (rt::clip(cod_novedad).empty() || rows == 1) {
        POR_SUMDIAS();
        return;
    }
    Grabnewnvn = 1;
    if (up_auto5_days(cod_novedad) == retirement) Grabnewnvn = 0;
    if (UltFechNvn == UltFech) Grabnewnvn = 0;
    if (rt::clip(P.CTRLINGYRET) == "S" && Grabnewnvn == 1) {
        cod_novedad = rt::clip(PSS.NOVED_RET.str());
        fnovedad = UltFech;
        CREA_QNVSINGRET();
    }
    AMADIASCOTIZADOS = 0;
    fctlnvs = first;
    rows = QNVSINGRET.records();
    for (long i = 1; i <= rows; ++i) {
        QNVSINGRET.get(i);
        QnvsingretEntry& row = QNVSINGRET.buffer;
        if (row.F_INI <= 0 || row.F_INI > last) continue;
        // Each row carries the interval and absences of its own interval, never those the
        // row before left.
        FIni_Nov = FFin_Nov = 0;
        DiasRest = 0;
        if (up_auto5_days(row.COD_NOVEDAD.str()) != entry) {
            manejofebrero_ingret();
            FIni_Nov = fctlnvs;
            FFin_Nov = row.F_INI;
            REV_NOVEDAD();
            AMADIASCOTIZADOS += row.F_INI - fctlnvs + 1 + sumdiafebrero;
        } else {
            if (i == rows) {
                manejofebrero_ingret();
                FIni_Nov = row.F_INI;
                FFin_Nov = UltFech;
                REV_NOVEDAD();
                AMADIASCOTIZADOS += UltFech - row.F_INI + 1 + sumdiafebrero;
            } else {
                // An entry that the next row closes: its interval runs to that row (the day
                // before it when the next row is another entry).
                FIni_Nov = row.F_INI;
                FFin_Nov = UltFech;
                for (long j = i + 1; j <= rows; ++j) {
                    const QnvsingretEntry& next =
                        QNVSINGRET.entries()[static_cast<std::size_t>(j - 1)];
                    if (next.F_INI <= 0 || next.F_INI > last) continue;
                    FFin_Nov = up_auto5_days(next.COD_NOVEDAD.str()) == entry ? next.F_INI - 1
                                                                              : next.F_INI;
                    break;
                }
                REV_NOVEDAD();
            }
            fctlnvs = row.F_INI;
        }
        row.FINI_REST = FIni_Nov;
        row.FFIN_REST = FFin_Nov;
        row.DIAS_RESTAR = DiasRest;
        QNVSINGRET.put();
    }
    if (AMADIASCOTIZADOS <= 0) {
        trace(" ERROR Para Empleado " + EMP.EMPLEADO.clip() + " Revise NVS de Ingresos y Retiros " +
              " QNVSINGRE " + rt::num_text(QNVSINGRET.records()) + " ama:dias_cot " +
              rt::num_text(AMA.DIAS_COT) + " AMADIASCOTIZADOS$ " + rt::num_text(AMADIASCOTIZADOS));
        return;
    }
    AMA.DIAS_COT = static_cast<std::int32_t>(AMADIASCOTIZADOS);
    debug(" calcularintervalos AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT) + " QNVSINGRET " +
          rt::num_text(QNVSINGRET.records()));
}

void Auto5::manejofebrero_ingret() {
    sumdiafebrero = 0;
    const QnvsingretEntry& row = QNVSINGRET.buffer;
    const rt::Date date = as_date(row.F_INI);
    if (rt::month_of(date) != 2) return;
    const std::string mode = up_auto5_days(P.MnjFeb);
    const std::string code = up_auto5_days(row.COD_NOVEDAD.str());
    const bool retirement = code == up_auto5_days(PSS.NOVED_RET.str());
    const bool entry = code == up_auto5_days(PSS.NOVED_ING.str());
    if (mode == "N") return;
    if (mode == "F" && retirement) return;
    const std::int32_t last = O_LASTDAY(date);
    const std::int32_t feb_end = day_number(rt::make_date(2, last, rt::year_of(date)));
    const bool at_end = row.F_INI == feb_end;
    if (mode == "IR") {
        if (entry) return;
        if (retirement && !at_end) return;
    } else if (mode == "C") {
        if (entry && !at_end) return;
    } else if (!at_end && !entry) {
        // An entry's interval runs to the month's end: the commercial month's 30th, as the
        // payroll pays it. A retirement before February's last day does not reach it.
        return;
    }
    sumdiafebrero = 30 - last;
}

void Auto5::REV_NOVEDAD() {
    DiasRest = 0;
    const std::string codes[] = {rt::clip(PSS.NOVED_IRP.str()), rt::clip(PSS.NOVED_ARP.str()),
                                 rt::clip(PSS.NOVED_IGE.str()), rt::clip(PSS.NOVED_SLN.str()),
                                 rt::clip(PSS.NOVED_VAC.str()), rt::clip(PSS.NOVED_LMA.str())};
    for (const NvsRow& n : QNVSIR.entries()) {
        const std::string code = rt::clip(n.COD_NOVEDAD.str());
        if (std::find(std::begin(codes), std::end(codes), code) == std::end(codes)) continue;
        const std::int32_t from = day_number(n.F_INI);
        const std::int32_t to = from + n.DIAS - 1;
        if (FFin_Nov >= from && FIni_Nov <= to)
            DiasRest += std::min(to, FFin_Nov) - std::max(from, FIni_Nov) + 1;
    }
}

}  // namespace QIRNA::auto5
