// Merge fields of the employee's salary history: the salary in force as recorded, per
// hour, day and month, the integral salary and its benefit part, the salary before the last
// change, a flexible salary's split, and the figures of teachers paid by subject hours.
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/empm.h"
#include "data/tables/hsl.h"
#include "data/tables/plx.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

double MergeEngine::LEER_SALARIO_ANTERIOR() {
    double previous = 0;
    const std::string sql = salary_history_sql(EMP.EMPLEADO.str());
    if (!HSL.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return 0;
    }
    while (HSL.next()) {
        if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
        previous = HSL.SALARIO;
    }
    if (TRAZA != 0) trace_line("SALARIO " + rt::num_text(previous));
    // The read moved HSL's buffer: the row in force goes back into it.
    SIN_HSL = O_CNSHSL();
    if (SIN_HSL != 0) HSL.clear();
    return previous;
}

double MergeEngine::SUMAR_ASIGNATURAS(std::string_view grouping) {
    std::string sql = " SELECT SUM(EMPM.VALOR) FROM EMPM  WHERE  EMPM.EMPLEADO = " +
                      FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
                      " EMPM.CNSEMPH = " + FNSQLFMT(HSL.CNSEMD.str());
    if (!grouping.empty()) {
        sql += " AND  EMPM.ASIGNATRURA IN (SELECT CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
               FNSQLFMT(grouping) + ")";
    }
    WDUM.clear();
    if (!WDUM.send_sql(sql)) {
        if (!grouping.empty()) {
            rt::set_clipboard(sql);
            rt::stop(sql + " " + rt::error_text() + " " + rt::driver_message());
        } else {
            rt::stop(rt::error_text() + " " + rt::driver_message());
        }
        return 0;
    }
    if (!WDUM.next()) return 0;
    return rt::to_number(WDUM.C1.str());
}

double MergeEngine::LEER_FACTOR_ASIGNATURA() {
    const std::string sql =
        " SELECT * FROM EMPM  WHERE  EMPM.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " EMPM.CNSEMPH = " + FNSQLFMT(HSL.CNSEMD.str());
    if (!EMPM.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return 0;
    }
    return EMPM.next() ? EMPM.FACTOR : 0;
}

double MergeEngine::SUMAR_FLEXIBLE() {
    const std::string grouping = rt::clip(rt::first_chars(
        LEERVSV("CHQ58:AgrupFlexible", 0, "Agrupacion de flexible", "Alfanumerica", ""), 20));
    if (grouping.empty()) return 0;
    const std::string sql =
        "SELECT * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " EMPC.CNSEMPB = " + FNSQLFMT(HSL.CNSEMPB.str()) + " AND " +
        " EMPC.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
        FNSQLFMT(grouping) + ") ";
    if (!EMPC.send_sql(sql)) {
        rt::set_clipboard(sql);
        rt::stop(rt::error_text() + " EMPC " + rt::driver_message() + sql);
        return 0;
    }
    double flex = 0;
    while (EMPC.next()) flex += EMPC.VALOR;
    return flex;
}

void MergeEngine::RELACION_HSL() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // A blank employee has no salary: the previous employee's row is never printed.
    if (rt::clip(EMP.EMPLEADO.str()).empty()) return;
    SIN_HSL = O_CNSHSL();
    if (SIN_HSL != 0) return;
    double J = O_FACTOR(EMP.JORNADA.str());
    const double S = HSL.SALARIO;
    const auto H = [] {
        return O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    };
    const auto M = [this](double x) {
        return divide(x, TNM.HRS_DIA * TNM.DIAS_P) * TNM.HORS_POR_MES;
    };
    const auto load_type = [this] {
        const std::string keep = RESULTADO;
        const std::uint8_t found = ENCONTRADO;
        RELACION_TNM();
        RESULTADO = keep;
        ENCONTRADO = found;
    };
    const auto load_legal_values = [this] {
        const std::string keep = RESULTADO;
        const std::uint8_t found = ENCONTRADO;
        RELACION_VSY();
        RESULTADO = keep;
        ENCONTRADO = found;
    };
    const auto integral_base = [&] {
        load_type();
        if (EMP.FACT_PREST <= 0) load_legal_values();
        return rt::round_to(M(S) * J, 10);
    };
    const auto benefit_percent = [] {
        return EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
    };
    const auto plus_percent = [] {
        const double v = rt::to_number(
            LEERVSV("Cert:PlusFct", 0, "Plus en Factor Para Flexible", "Numerica", "176666"));
        return v > 0 ? v / 10000 : 17.6666;
    };
    const auto certificate_factor = [] {
        const double v = rt::to_number(
            LEERVSV("Cert:Factor", 0, "Factor del Salario Certificados", "Numerica", "116666667"));
        return v > 0 ? v / 100000000 : 1.0;
    };
    // The flexible split: B the salary part of the month, A the whole remuneration.
    const auto flexible_parts = [&](double& A, double& B) {
        load_type();
        B = M(S) * J * H();
        A = divide(B, HSL.PORCDESAL / 100);
    };
    const auto amount = [this](double v, std::string_view picture) {
        found_amount(v, picture, "P");
    };

    if (field_is("Empleado")) {
        found_text(HSL.EMPLEADO.str());
    } else if (field_is("F_Aumento")) {
        found_date(HSL.F_AUMENTO);
    } else if (field_is("Salario")) {
        amount(S * J, "@N$15");
    } else if (field_is("SlrHor")) {
        load_type();
        amount(divide(S, TNM.HRS_DIA * TNM.DIAS_P), "@N$15.2");
    } else if (field_is("SlrMes")) {
        load_type();
        J = O_FACTOR(EMP.JORNADA.str());
        amount(rt::round_to(M(S) * J * H(), 10), "@N$15.2");
    } else if (field_is("SlrMes1")) {
        load_type();
        amount(rt::round_to(M(S) * J * H(), 1), "@N$15.2");
    } else if (field_is("SlrDia")) {
        load_type();
        amount(divide(S, TNM.DIAS_P) * J, "@N$15.2");
    } else if (field_is("Integral")) {
        const double B = integral_base();
        amount(B + B * benefit_percent() / 100, "@N$15");
    } else if (field_is("Prestacion")) {
        const double B = integral_base();
        amount(B * benefit_percent() / 100, "@N$15");
    } else if (field_is("SalarioAnt")) {
        amount(LEER_SALARIO_ANTERIOR() * J, "@N$15");
    } else if (field_is("SlrHorAnt")) {
        load_type();
        const double v = divide(LEER_SALARIO_ANTERIOR(), TNM.HRS_DIA * TNM.DIAS_P);
        if (TRAZA != 0) trace_line("VALOR " + rt::num_text(v));
        amount(v, "@N$15.2");
    } else if (field_is("SlrMesAnt")) {
        load_type();
        const double P = LEER_SALARIO_ANTERIOR();
        amount(rt::round_to(M(P) * J * H(), 10), "@N$15.2");
    } else if (field_is("SlrDiaAnt")) {
        load_type();
        const double P = LEER_SALARIO_ANTERIOR();
        amount(divide(P, TNM.DIAS_P) * J, "@N$15.2");
    } else if (field_is("SlrMes100")) {
        load_type();
        amount(rt::round_to(divide(M(S) * J * H(), HSL.PORCDESAL / 100), 1), "@N$15.2");
    } else if (field_is("Cupo") || field_is("Plus") || field_is("Sueldo+Cupo")) {
        double A = 0, B = 0;
        flexible_parts(A, B);
        const double plus = plus_percent();
        double v = 0;
        if (field_is("Cupo"))
            v = (A - B) * (1 + plus / 100);
        else if (field_is("Plus"))
            v = (A - B) * plus / 100;
        else
            v = (A - B) * (1 + plus / 100) + B;
        amount(rt::round_to(v, 1), "@N$15.2");
    } else if (field_is("Plantilla")) {
        found_result(PLX.VAL_A.str());
        GLO.QMLQ.free();
        const std::string sql =
            "SELECT * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " EMPC.CNSEMPB = " + FNSQLFMT(HSL.CNSEMPB.str());
        if (!EMPC.send_sql(sql)) {
            rt::set_clipboard(sql);
            rt::stop(rt::error_text() + " EMPC " + rt::driver_message() + sql);
        } else {
            while (EMPC.next()) {
                GLO.QMLQ.buffer = QmlqEntry{};
                GLO.QMLQ.buffer.CONCEPTO = rt::clip(EMPC.CONCEPTO.str());
                GLO.QMLQ.buffer.VALOR = EMPC.VALORLIQ;
                GLO.QMLQ.add();
            }
        }
    } else if (field_is("HorasAsig")) {
        amount(SUMAR_ASIGNATURAS(), "@N_15.2");
    } else if (field_is("FactAsig")) {
        amount(LEER_FACTOR_ASIGNATURA(), "@N_15.4");
    } else if (field_is("FactorCte")) {
        found_text(OPCION);
    } else if (field_is("SalMesFactorP") || field_is("SalMesFactor")) {
        load_type();
        J = O_FACTOR(EMP.JORNADA.str());
        const double m = rt::round_to(M(S) * J * H(), 1);
        const double v = rt::round_to(m * certificate_factor(), 1);
        const bool words = option_upper().find("LETRAS") != std::string::npos;
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        if (field_is("SalMesFactorP")) {
            RESULTADO = words ? rt::lower(MONTOESC(v, "P")) : rt::format_number(v, "@N$15.2");
        } else {
            RESULTADO = words ? rt::lower(MONTOESC(v, "D")) : rt::format_number(v, "@N15.2");
        }
    } else if (field_is("ConceptoAsig")) {
        // The option holds the grouping in its first four characters and the format word after.
        const std::string option = rt::clip(OPCION);
        const std::string grouping = rt::clip(rt::first_chars(option, 4));
        const std::string word = rt::sub(option, 5, 10);
        const double v = SUMAR_ASIGNATURAS(grouping);
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        RESULTADO = rt::upper(rt::clip(word)).find("LETRAS") != std::string::npos
                        ? MONTOESC(v, "P")
                        : rt::format_number(v, "@N_15.2");
    } else if (field_is("IngresoFlexMes")) {
        load_type();
        J = O_FACTOR(EMP.JORNADA.str());
        const double flex = rt::upper(rt::clip(HSL.TPSALARIO.str())) == "F" ? SUMAR_FLEXIBLE() : 0;
        amount(rt::round_to(M(S + flex) * J * H(), 10), "@N$15.2");
    }
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
