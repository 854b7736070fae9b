// The files a company is brought in by, in the order they go in: the employees first,
// then what hangs from each of them.
#include <string>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "host/import/import.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace import {

namespace {

// Each employee of the salary history points at its latest row, as the payroll reads the
// salary in force (of two rows of one date, the one added last).
bool point_at_salary_in_force(const std::vector<std::string>& employees) {
    // Works on the HSL and EMP buffers directly. A failed statement or a failed put() returns
    // false at once, and the employees already handled keep their new pointers as far as this
    // function is concerned.
    rt::OpenedHere hsl(HSL);
    rt::OpenedHere emp(EMP);
    std::string last;
    for (const std::string& employee : employees) {
        // Skips a code only when it repeats the one just before it. For A, A, B, A the work is
        // done for A, B and A again, and the last pass writes nothing because EMP already matches.
        // An empty code at the head of the list equals the initial value of last and is skipped
        // too.
        if (employee == last) continue;
        last = employee;
        HSL.clear();
        // The sort puts the row in force first, so one next() is enough. With rows 4 and 7 dated
        // 2024-01-01 and row 9 dated 2023-01-01, the date rules out 9 and the higher CNSHSL picks
        // 7.
        if (!HSL.send_sql("SELECT * FROM HSL WHERE EMPLEADO = " + rt::sql_text_literal(employee) +
                          " ORDER BY F_AUMENTO DESC, CNSHSL DESC")) {
            return false;
        }
        // An employee without salary history keeps his EMP row as it is.
        if (!HSL.next()) continue;
        const std::int32_t row = HSL.CNSHSL;
        const rt::Date from = HSL.F_AUMENTO;
        EMP.clear();
        EMP.EMPLEADO = employee;
        // The key is read from EMPLEADO, filled just above on a cleared buffer. A code EMP does
        // not give back is passed over and does not stop the rest.
        if (!EMP.get(EMP.EMPLLAVE)) continue;
        // Both fields must match to skip the write, so repeating an import over unchanged history
        // leaves EMP alone.
        if (EMP.CNSHSL == row && EMP.F_ULT_SALAR == from) continue;
        EMP.CNSHSL = row;
        EMP.F_ULT_SALAR = from;
        if (!EMP.put()) return false;
    }
    // Running out of rows above leaves a code in the runtime's error state, which the caller could
    // take for a failure.
    rt::clear_error();
    return true;
}

}  // namespace

// The entries are positional, so an empty list stays as {} to hold its place. The order matters:
// HSL, ESE and the later tables name EMP among their references, each written as a column, another
// table and the column there. Only HSL ends with a function, point_at_salary_in_force.
const std::vector<Layout>& layouts() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<Layout> all = {
        {"EMP",
         "EMP",
         "empleados",
         {"EMPLEADO"},
         {"NOMBRE", "APELLIDO", "TIPO_NOM", "CLASE_NOM", "F_INGRESO"},
         {"CNSHSL"},
         {{"TIPO_NOM", "TNM", "TIPO_NOM"},
          {"CIUDAD", "CIU", "CIUDAD"},
          {"CIUDAD_N", "CIU", "CIUDAD"},
          {"CIUDAD_TRABAJA", "CIU", "CIUDAD"},
          {"EXPEDIDO_EN", "CIU", "CIUDAD"},
          {"CDG_CCF", "CCF", "CDG_CCF"}},
         {"N_HRS_P", "FACT_PREST", "PORC_RFTE", "DIAS_PRUEBA", "P_CARGO", "NRO_HIJOS"}},
        {"HSL",
         "HSL",
         "historia salarial",
         {"EMPLEADO", "F_AUMENTO"},
         {"SALARIO", "TIPO_NOM"},
         {"USR_MDF", "FCH_MDF"},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {"SALARIO", "N_HRS_P", "FACT_PREST", "TOPE_SAL", "HRS_DIA", "PORCDESAL"},
         point_at_salary_in_force},
        {"ESE",
         "ESE",
         "afiliaciones a entidades de seguridad social",
         {"EMPLEADO", "SERVICIO"},
         {"EMP_SS"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"EMP_SS", "ESS", "EMP_SS"},
          {"CODIGO_CT", "CTR", "CODIGO_CT"}},
         {"SAL_REP", "SAL_ANT", "COT_VOLAF", "COT_VOLAP"}},
        {"NVN",
         "NVN",
         "novedades de nómina",
         {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO", "CONCEPTO", "F_NOVEDAD",
          "NUMERO"},
         {},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CONCEPTO", "CPT", "CONCEPTO"},
          {"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {}},
        {"APE",
         "APE",
         "ausencias",
         {"EMPLEADO", "AUSENCIA", "N_AUSENCIA"},
         {"F_INI", "HORAS"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"AUSENCIA", "APT", "AUSENCIA"}},
         {"HORAS", "ACUM_PAG", "HRS_DIA"}},
        {"INE",
         "INE",
         "incapacidades",
         {"EMPLEADO", "N_INCAPC"},
         {"F_INI", "F_FIN", "INCAPC"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"INCAPC", "INC", "INCAPC"}},
         {"HRS_DIA"}},
        {"VAC",
         "VAC",
         "vacaciones",
         {"EMPLEADO", "ANO", "CNS"},
         {},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}},
         {"DIAS_VAC", "DIAS_DIN", "HRS_DIA", "DIAS_T", "DIAS_P"}},
        {"MSP",
         "MSP",
         "préstamos",
         {"N_PRESTAMO"},
         {"EMPLEADO", "CLASE_PRE"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CLASE_PRE", "CMP", "CLASE_PRE"},
          {"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {"VALOR", "MONTO_T", "CUOTA", "VLR_SOLICITA", "ACUM_PAG", "ACUM_SEG", "PLAZO",
          "POR_INTERES", "VLR_SEGURO"}},
    };
    return all;
}

}  // namespace import
