#include "demo/absences.h"

#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/dnh.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/nvn.h"
#include "data/tables/vsy.h"
#include "demo/movement.h"
#include "demo/rows.h"
#include "runtime/table.h"
#include "year/year.h"

namespace demo {

bool put_calendar_day(const CalendarDayRow& d) {
    return upsert(DNH, DNH.DNHLLAVE, [&] {
        DNH.CLASE = d.calendar_class;
        DNH.F_NOHABIL = d.date;
        DNH.CLASE_DIA = d.day_type;
        DNH.IND_FEST = d.holiday;
    });
}

bool put_absence_type(const AbsenceTypeRow& t) {
    return upsert(APT, APT.APTLLAVE, [&] {
        APT.AUSENCIA = t.code;
        APT.DESCRIPCION = t.description;
        APT.FORMA_PAGO = t.payment_form;
        APT.HORARIO = t.hour_type;
        APT.CONCEPTO = t.concept_code;
        APT.RESTA_BASICO = t.subtracts_basic;
        APT.TUM_DOM = t.cancels_sunday;
        APT.HOR_DIA = t.full_day_hours;
        APT.CLASE_DIA = t.day_type;
        APT.HOR_BAS = t.minimum_hours;
        APT.COMPENSADA = t.compensated;
        APT.AGRUP_COMP = t.compensation_grouping;
        APT.RESTA_TIEMPO = t.subtracts_time;
    });
}

bool put_absence(const AbsenceRow& a) {
    return upsert(APE, APE.APELLAVE, [&] {
        APE.EMPLEADO = a.employee;
        APE.AUSENCIA = a.type;
        APE.N_AUSENCIA = a.number;
        APE.F_INI = a.first_day;
        APE.FINIR = a.first_day;
        APE.HORAS = a.hours;
        APE.HRS_DIA = a.hours_per_day;
        APE.ACUM_PAG = a.paid_hours;
    });
}

bool put_incapacity_type(const IncapacityTypeRow& t) {
    return upsert(INC, INC.INCLLAVE, [&] {
        INC.INCAPC = t.code;
        INC.DESCRIPCION = t.description;
        INC.PORCENT = t.percent;
        INC.PARENTAL_FLEX = t.parental_flexible;
    });
}

bool put_incapacity(const IncapacityRow& i) {
    return upsert(INE, INE.INELLAVE, [&] {
        INE.EMPLEADO = i.employee;
        INE.INCAPC = i.type;
        INE.N_INCAPC = i.number;
        INE.F_INI = i.first_day;
        INE.FINIR = i.first_day;
        INE.F_FIN = i.last_day;
    });
}

namespace {

// The general illness paid as the office reports it: the hours of the incapacity's days under
// the standard concept 0035, two thirds of the monthly salary never below the legal minimum
// wage; a reported novelty of the incapacity's concepts pays it as reported.
bool make_incapacity_pay() {
    // Inés Vargas's 3 days of 7 hours, 3 to 5 December, reported for the first fortnight
    // (replaced when the demo is made again).
    const auto reported = [] {
        return NVN.EMPLEADO == "E009" && NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" &&
               NVN.ANO == "2026" && NVN.MES == "12" && NVN.CONCEPTO == "0035";
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, reported)) return false;
    NoveltyRow n;
    n.employee = "E009";
    n.cost_centre = "200";
    n.concept_code = "0035";
    n.quantity = 21;
    n.hours = 21;
    n.date = rt::make_date(12, 3, 2026);
    n.paid_on = n.date;
    return put_novelty(n);
}

}  // namespace

bool make_absences_demo() {
    using rt::make_date;
    // The national holidays and the Sundays of both years, as open-year writes a year's.
    long written = 0;
    if (!year::write_holidays(2025, "01", written) || !year::write_holidays(2026, "01", written) ||
        !year::write_sundays(2025, "01", written) || !year::write_sundays(2026, "01", written)) {
        return false;
    }
    // The system record of the year the demo runs in, left in the buffer as the host keeps
    // it for a run.
    {
        rt::OpenedHere vsy(VSY);
        VSY.clear();
        VSY.ANO = "2026";
        if (!VSY.get(VSY.VSYLLAVE)) return false;
    }
    return put_incapacity(
               {"E009", "EG", "INC-2026-001", make_date(12, 3, 2026), make_date(12, 5, 2026)}) &&
           make_incapacity_pay() &&
           // Each absence carries the hours of its employee's day, as an office records it.
           put_absence({"E010", "LNR", "AUS-2026-001", make_date(12, 9, 2026), 14, 7}) &&
           // A day of unpaid leave on Wednesday 16 December: E011 loses Sunday 20.
           put_absence({"E011", "LNR", "AUS-2026-002", make_date(12, 16, 2026), 7, 7});
}

}  // namespace demo
