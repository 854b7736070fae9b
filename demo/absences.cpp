#include "demo/absences.h"

#include <string>
#include <vector>

#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/dnh.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/vsy.h"
#include "demo/company_files.h"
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

bool make_absences_demo() {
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
    // Inés Vargas's general illness of 3 to 5 December (its hours reported under 0035 in the
    // file of novelties, as the office reports it), Jorge Niño's two days of unpaid leave from
    // 9 December and Karen Londoño's day on Wednesday 16 (she loses Sunday 20), each absence
    // with the hours of its employee's day, are the demo's files of incapacities and absences.
    std::vector<std::string> faults;
    return load_company_files({"INE", "APE"}, faults);
}

}  // namespace demo
