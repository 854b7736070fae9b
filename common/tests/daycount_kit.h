// What the tests of day types, absences and net working days share: an employee in the
// buffers, the calendar, absences and incapacities written by the demo's row builders,
// and the current concept's variables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace daycount {

using rt::make_date;

inline constexpr const char* kConcept = "0001";
inline constexpr const char* kEmployee = "E100";

// An employee of payroll type "01" (8 hours a day, 15 days a period) and class "01", the
// ordinary day type "H", and the concept "0001" being computed; no calendar rows, no
// absences, empty caches and no vacation.
class DayCountTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(demo::put_payroll_type({"01", "Quincenal", 240, 8, 15}));
        ASSERT_TRUE(demo::put_payroll_class({"01", "01", "Nómina quincenal", "C"}));
        demo::EmployeeRow e{kEmployee, "Prueba", "Ausencias", "900", make_date(1, 1, 2020)};
        ASSERT_TRUE(demo::put_employee(e));
        load_employee(kEmployee);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        ASSERT_TRUE(TNM.open() && TNM.get(TNM.TNMLLAVE));
        TNM.close();
        NOM.clear();
        NOM.CALENDARIO = "C";
        VSY.clear();
        VSY.ANO = "2026";
        VSY.CLASE_DIA = "H";
        TBC = TabCEntry{};
        TBC.CONCEPTO = kConcept;
        TBC.POL_PERIOD = "LQ001";
        GLO.TAB_D.free();
        GLO.QCVR.free();
        GLO.QCAD.free();
        MEM.QLAPE.free();
        MEM.QLINE.free();
        GLO.W_VAC = 0;
        GLO.F_SAL_R = {};
        GLO.F_REG_R = {};
        GLO.F_F = {};
        GLO.BAS_PEN_V = "";
    }

    static void load_employee(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.open() && EMP.get(EMP.EMPLLAVE)) << code;
        EMP.close();
    }

    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({kConcept, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    static void calendar(rt::Date d, const std::string& type, const std::string& holiday = "",
                         const std::string& calendar_class = "01") {
        demo::CalendarDayRow row;
        row.calendar_class = calendar_class;
        row.date = d;
        row.day_type = type;
        row.holiday = holiday;
        ASSERT_TRUE(demo::put_calendar_day(row)) << rt::driver_message();
    }
    // An absence type "AU" that subtracts from basic pay and cancels the Sunday rest,
    // with a full day of 8 hours.
    static void absence_type(const std::string& code = "AU", const std::string& subtracts = "S",
                             const std::string& payment = "N", const std::string& concept_code = "",
                             const std::string& hour_type = "") {
        demo::AbsenceTypeRow t{code, "Ausencia", payment,      subtracts, "S",
                               8,    8,          concept_code, hour_type, "H"};
        ASSERT_TRUE(demo::put_absence_type(t)) << rt::driver_message();
    }
    static void absence(rt::Date first, double hours, const std::string& number = "1",
                        const std::string& type = "AU", double hours_per_day = 0,
                        const std::string& employee = kEmployee) {
        ASSERT_TRUE(demo::put_absence({employee, type, number, first, hours, hours_per_day}))
            << rt::driver_message();
    }
    static void incapacity(rt::Date first, rt::Date last, const std::string& type = "EG",
                           const std::string& number = "1",
                           const std::string& employee = kEmployee) {
        ASSERT_TRUE(demo::put_incapacity({employee, type, number, first, last}))
            << rt::driver_message();
    }
    static void incapacity_types() {
        ASSERT_TRUE(demo::put_incapacity_type({"EG", "Enfermedad general", 66.67, ""}));
        ASSERT_TRUE(demo::put_incapacity_type({"LPF", "Licencia parental flexible", 100, "1"}));
    }
    // The run messages written so far about the employee.
    long messages(const std::string& employee = kEmployee) {
        MGL.open();
        long n = 0;
        if (MGL.send_sql("SELECT * FROM MGL WHERE MGL.EMPLEADO = '" + employee + "'")) {
            while (MGL.next()) ++n;
        }
        MGL.close();
        return n;
    }
};

}  // namespace daycount
