#include "demo/periods.h"

#include <cstdint>
#include <vector>

#include "data/tables/acu.h"
#include "data/tables/cad.h"
#include "data/tables/cnm.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/configuration.h"
#include "demo/rows.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

namespace {

std::string two_digits(long n) {
    return rt::format_number(static_cast<double>(n), "@N02");
}

}  // namespace

bool put_payroll_type(const PayrollTypeRow& t) {
    return upsert(TNM, TNM.TNMLLAVE, [&] {
        TNM.TIPO_NOM = t.code;
        TNM.DESCRIPCION = t.description;
        TNM.HORS_POR_MES = t.hours_per_month;
        TNM.HRS_DIA = t.hours_per_day;
        TNM.DIAS_P = t.days_per_period;
    });
}

bool put_payroll_class(const PayrollClassRow& c) {
    return upsert(NOM, NOM.NOMLLAVE,
                  [&] {
                      NOM.TIPO_NOM = c.payroll_type;
                      NOM.CLASE_NOM = c.code;
                      NOM.DESCRIPCION = c.description;
                      NOM.CALENDARIO = c.calendar;
                      NOM.MND_PATRON = c.currency;
                      NOM.NIT = "900000001";
                      NOM.RAZON_SOCIAL = "Comercializadora Demo S.A.S.";
                  }) &&
           upsert(CNM, CNM.CNMLLAVE, [&] {
               CNM.CLASE_NOM = c.code;
               CNM.DESCRIPCION = c.description;
               CNM.DIAS_VAC = c.vacation_days;
               CNM.DIAS_P_SERV = c.service_bonus_days;
           });
}

bool put_period(const PeriodRow& p) {
    return upsert(CPR, CPR.CPRLLAVE, [&] {
        CPR.TIPO_NOM = p.payroll_type;
        CPR.CLASE_NOM = p.payroll_class;
        CPR.ANO = p.year;
        CPR.MES = p.month;
        CPR.PERIODO = p.period;
        CPR.F_INI = p.first_day;
        CPR.F_FIN = p.last_day;
        CPR.ESTADO = p.state;
        CPR.TIPOPERIODO = p.kind;
        CPR.MES_CONTABLE = p.accounting_month;
        for (long n = 1; n <= 10; ++n) {
            *CPR.condition(n) = p.conditions[static_cast<std::size_t>(n - 1)];
        }
    });
}

bool put_accumulation(const AccumulationRow& a) {
    return upsert(ACU, ACU.ACULLAVE, [&] {
        ACU.EMPLEADO = a.employee;
        ACU.CONCEPTO = a.concept_code;
        ACU.ANO = a.year;
        ACU.MES = a.month;
        ACU.PERIODO = a.period;
        ACU.TIPO_NOM = a.payroll_type;
        ACU.CLASE_NOM = a.payroll_class;
        ACU.CANTIDAD = a.quantity;
        ACU.HORAS = a.hours;
        ACU.VALOR = a.value;
        ACU.CANTIDADMND = a.quantity_other_currency;
        ACU.HORASMND = a.hours_other_currency;
        ACU.VALORMND = a.value_other_currency;
        ACU.NROCONTRATO = a.contract;
        ACU.FECHA_INICIO = rt::DateTime{a.start_date, a.start_time};
        ACU.FECHA_FINAL = rt::DateTime{a.end_date, a.end_time};
        ACU.HRS_DIA = a.hours_per_day;
        ACU.DIVISION = a.division;
    });
}

bool put_grouping(const GroupingRow& g) {
    return upsert(CAD, CAD.CADLLAVE, [&] {
        CAD.AGRUPACION = g.grouping;
        CAD.CONCEPTO = g.concept_code;
        CAD.DESCRIPCION = g.description;
        CAD.SIGNO = g.sign;
        CAD.PORCENT = g.percent;
    });
}

bool make_periods_demo() {
    return make_periods_rows(true);
}

bool make_periods_rows(bool people) {
    // The payroll type "01" is a reference list's, the payroll class "01", its vacation and
    // service bonus days and the concept groupings are the standard configuration's files.
    if (!people) return true;
    // The demo company's NIT and name on the standard class.
    if (!put_payroll_class({"01", "01", "Nómina quincenal", "C", "COP", 15, 30})) return false;

    // The 2026 fortnights paid before the demo's December run, for Ana Gómez (minimum
    // wage), Bernardo Ruiz (3,200,000, four hours of daytime overtime in October) and Hugo
    // Mejía (2,700,000, whose final settlement averages them).
    struct Pay {
        const char* employee;
        double monthly;
    };
    const double transport = 249095;
    for (const Pay& who : {Pay{"E001", 1750905}, Pay{"E002", 3200000}, Pay{"E008", 2700000}}) {
        for (long month = 1; month <= 11; ++month) {
            for (long period = 1; period <= 2; ++period) {
                // 44-hour week until the first fortnight of July, 42 hours after it.
                const bool short_week = month > 7 || (month == 7 && period == 2);
                const double hours_per_day = short_week ? 7 : rt::round_to(44.0 / 6, 0.01);
                const rt::Date first = rt::make_date(month, period == 1 ? 1 : 16, 2026);
                const rt::Date last = period == 1 ? rt::make_date(month, 15, 2026)
                                                  : rt::make_date(month + 1, 0, 2026);
                AccumulationRow a;
                a.employee = who.employee;
                a.year = "2026";
                a.month = two_digits(month);
                a.period = rt::num_text(period);
                a.hours_per_day = hours_per_day;
                a.start_date = first;
                a.end_date = last;
                a.concept_code = "0001";
                a.quantity = 15;
                a.hours = 15 * hours_per_day;
                a.value = rt::round_to(who.monthly / 2, 0.01);
                if (!put_accumulation(a)) return false;
                a.concept_code = "0020";
                a.hours = 0;
                a.value = rt::round_to(transport / 2, 0.01);
                if (!put_accumulation(a)) return false;
                // Hugo Mejía's service bonus of the first semester, 15 days on 2,949,095 a
                // month, paid in June's second fortnight.
                if (who.monthly == 2700000 && month == 6 && period == 2) {
                    a.concept_code = "0430";
                    a.quantity = 15;
                    a.hours = 0;
                    a.value = rt::round_to((who.monthly + transport) / 2, 0.01);
                    if (!put_accumulation(a)) return false;
                }
                if (who.monthly == 3200000 && month == 10 && period == 2) {
                    a.concept_code = "0030";
                    a.quantity = 4;
                    a.hours = 4;
                    a.value = rt::round_to(who.monthly / 210 * 1.25 * 4, 0.01);
                    if (!put_accumulation(a)) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace demo
