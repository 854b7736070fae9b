// The salary of an employee at a date, per day, per hour, per month or as recorded, for
// the host's questions.
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// A failure of the salary readers, told only when the caller asked for it: a trace line
// under the web host (counted, so the run does not look clean, and named by `why` to the run
// that names its failures), a message box otherwise.
void tell(std::uint8_t report, std::string_view web_line, std::string_view text,
          std::string_view caption, std::string_view why) {
    if (report == 0) return;
    show_notice(text, caption, rt::Icon::None, web_line);
    if (is_web_host()) rt::count_failure(why);
}

bool same_code(std::string_view a, std::string_view b) {
    return rt::upper(rt::clip(a)) == rt::upper(rt::clip(b));
}

// EMP's buffer as the caller had it, put back however the reader ends.
class EmployeeBufferKept {
  public:
    EmployeeBufferKept() : saved_(EMP.snapshot()) {}
    ~EmployeeBufferKept() { EMP.restore(saved_); }
    EmployeeBufferKept(const EmployeeBufferKept&) = delete;
    EmployeeBufferKept& operator=(const EmployeeBufferKept&) = delete;

  private:
    rt::RecordSnapshot saved_;
};

struct Salario {
    std::string EMPLEADO;  // the employee asked for, clipped
    rt::Date FECHA;

    // The employee's own record in EMP's buffer, so that the pointer to the row in force and
    // the working day are the employee's and not those of whoever the buffer held; an
    // employee without a record keeps only the code (no pointer, a full working day).
    void EMPLEADO_PROPIO() {
        if (EMP.EMPLEADO.clip() == EMPLEADO) return;
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = EMPLEADO;
        if (!EMP.get(EMP.EMPLLAVE)) {
            EMP.clear();
            EMP.EMPLEADO = EMPLEADO;
        }
    }

    // The row in force as O_CNSHSL finds it, by the employee's pointer or else the row dated
    // exactly at the date, without repairing (and so storing) the employee record, and
    // never a row of another employee.
    bool FILA() {
        HSL.clear();
        if (EMPLEADO.empty()) return true;  // nothing asked: the cleared row, worth 0
        if (EMP.CNSHSL != 0) {
            HSL.CNSHSL = EMP.CNSHSL;
            if (HSL.get(HSL.HSLLLAVE0) && same_code(HSL.EMPLEADO.str(), EMPLEADO)) return true;
            HSL.clear();
        }
        HSL.EMPLEADO = EMPLEADO;
        HSL.F_AUMENTO = FECHA;
        if (HSL.get(HSL.HSLLLAVE)) return true;
        HSL.clear();
        return false;
    }
};

}  // namespace

double O_SALARIO(std::string_view payroll_type, std::string_view employee, rt::Date date,
                 std::uint8_t apply_factor, std::string_view form, std::uint8_t report) {
    rt::OpenedHere hsl(HSL);
    rt::OpenedHere tnm(TNM);
    EmployeeBufferKept kept;
    Salario s;
    s.EMPLEADO = rt::clip(employee);
    s.FECHA = date;
    s.EMPLEADO_PROPIO();

    double hours_per_day = O_CALCHRSDIA(payroll_type, "1", "O_SALRIO", 1);
    TNM.HRS_DIA = hours_per_day;
    if (hours_per_day <= 0) {
        tell(report, "Tipo de Nomina no encontrada " + rt::clip(payroll_type),
             "Tipo de Nomina no encontrada", rt::clip(payroll_type),
             "no se leyó el salario del empleado " + s.EMPLEADO + ": el tipo de nómina " +
                 rt::clip(payroll_type) + " no existe o no tiene horas por día");
        return 0;
    }
    if (!s.FILA()) {
        tell(report, "Empleado sin salario " + s.EMPLEADO, "Empleado sin salario ", s.EMPLEADO,
             "el empleado " + s.EMPLEADO + " no tiene salario registrado al " +
                 rt::format_date(date, "@D6"));
        return 0;
    }

    const std::string f = rt::upper(rt::clip(form));
    const double salary = HSL.SALARIO;
    double result = salary;
    if (f == "D") {
        result =
            salary::guarded_quotient(salary, TNM.DIAS_P, "O_SALARIO", s.EMPLEADO, "TNM:DIAS_P");
    } else if (f == "M") {
        result = salary::guarded_quotient(salary, TNM.DIAS_P * TNM.HRS_DIA, "O_SALARIO", s.EMPLEADO,
                                          "TNM:DIAS_P x TNM:HRS_DIA") *
                 TNM.HORS_POR_MES;
    } else if (f == "H") {
        result = salary::guarded_quotient(salary, TNM.DIAS_P * TNM.HRS_DIA, "O_SALARIO", s.EMPLEADO,
                                          "TNM:DIAS_P x TNM:HRS_DIA");
    }
    if (apply_factor != 0) result *= O_FACTOR(EMP.JORNADA.str());
    return result;
}

double O_SALARIOMEN(std::string_view employee, rt::Date date, std::string_view form,
                    std::uint8_t report) {
    rt::OpenedHere hsl(HSL);
    rt::OpenedHere tnm(TNM);
    const std::string code = rt::clip(employee);
    if (EMP.EMPLEADO.clip() != code) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        if (!EMP.get(EMP.EMPLLAVE)) {
            tell(report, "O_SALRIOMEN Empleado no encontrado " + code,
                 "O_SALRIOMEN Empleado no encontrado ", code,
                 "no se leyó el salario del empleado " + code + ": el empleado no existe");
            return 0;
        }
    }

    if (date >= EMP.F_ULT_SALAR) {
        if (O_CNSHSL() != 0) {
            HSL.clear();
            tell(report,
                 "O_SALRIOMEN Empleado " + std::string(employee) +
                     " sin salario definido Error de Informacion",
                 "O_SALRIOMEN Empleado " + std::string(employee) + " sin salario definido",
                 "Error de Informacion", "el empleado " + code + " no tiene salario registrado");
            return 0;
        }
    } else {
        // The row in force at the earlier date; rows after the last change never count.
        const std::string statement = salary_history_sql(code);
        if (!HSL.send_sql(statement)) {
            const rt::FailureNamed named("no se pudo leer la historia de salarios del empleado " +
                                         code + rt::failure_cause());
            coded_stop(" ");
        }
        std::int32_t chosen = 0;
        while (HSL.next()) {
            if (HSL.F_AUMENTO > EMP.F_ULT_SALAR) break;
            if (HSL.F_AUMENTO <= date) chosen = HSL.CNSHSL;
        }
        if (chosen == 0) chosen = EMP.CNSHSL;
        HSL.clear();
        HSL.CNSHSL = chosen;
        HSL.get(HSL.HSLLLAVE0);
    }

    double hours_per_day = O_CALCHRSDIA(HSL.TIPO_NOM.str(), "1", "O_SALRIOMEN", 1);
    TNM.HRS_DIA = hours_per_day;
    if (hours_per_day <= 0) {
        tell(report, "O_SALRIOMEN Tipo de Nomina no encontrada " + HSL.TIPO_NOM.clip(),
             "O_SALRIOMEN Tipo de Nomina no encontrada ", HSL.TIPO_NOM.clip(),
             "no se leyó el salario del empleado " + code + ": el tipo de nómina " +
                 HSL.TIPO_NOM.clip() + " no existe o no tiene horas por día");
        return 0;
    }

    const double period_hours = TNM.HRS_DIA * TNM.DIAS_P;
    double part = 1;
    if (HSL.N_HRS_P > 0) {
        part = salary::guarded_quotient(HSL.N_HRS_P, period_hours, "O_SALARIOMEN", code,
                                        "TNM:HRS_DIA x TNM:DIAS_P");
    }
    const std::string f = rt::upper(rt::clip(form));
    const double salary = HSL.SALARIO;
    if (f == "D") {
        return salary::guarded_quotient(salary, TNM.DIAS_P, "O_SALARIOMEN", code, "TNM:DIAS_P");
    }
    if (f == "M") {
        double monthly = salary::guarded_quotient(salary, period_hours, "O_SALARIOMEN", code,
                                                  "TNM:HRS_DIA x TNM:DIAS_P") *
                         TNM.HORS_POR_MES * part;
        return rt::round_to(monthly, 1);
    }
    if (f == "H") {
        return salary::guarded_quotient(salary, period_hours, "O_SALARIOMEN", code,
                                        "TNM:DIAS_P x TNM:HRS_DIA");
    }
    return salary;
}
