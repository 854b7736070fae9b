#include "demo/periods.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/acu.h"
#include "data/tables/cad.h"
#include "data/tables/cnm.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "setup/reference/reference.h"

namespace demo {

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
    // The payroll type "01" is a reference list's, the payroll class "01", its vacation and
    // service bonus days and the concept groupings are the standard configuration's files,
    // loaded as init loads them (rows already there are kept); the demo company's NIT and
    // name on the standard class are its own file of payroll classes over it.
    // The 2026 fortnights before the demo's December run of Ana Gómez, Bernardo Ruiz and
    // Hugo Mejía (whose final settlement averages them) are the demo's file of accumulations
    // (docs/demo-company/ACU.csv), loaded with the calendar (demo/average.cpp).
    std::vector<reference::Loaded> loaded;
    if (!reference::load_standard({"NOM", "CNM"}, "DEMO", loaded)) {
        for (const reference::Loaded& l : loaded) {
            if (!l.fault.empty()) {
                rt::set_error(rt::kRecordNotFound, l.type + ": " + l.fault);
                break;
            }
        }
        return false;
    }
    std::vector<std::string> faults;
    return load_company_files({"NOM"}, faults);
}

}  // namespace demo
