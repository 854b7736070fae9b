// The vacation and severance documents' merge fields: the vacation record the caller
// positioned, and the employee's oldest severance settlement that meets the policy's rule.
#include <cmath>
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/sql_condition.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/tables/ces.h"
#include "data/tables/emp.h"
#include "data/tables/plx.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

namespace {

std::string picture(double v, std::string_view pic) {
    return rt::format_number(v, pic);
}

// "El  1 de marzo de 2024 y el 16 de marzo de 2024  15 dias": the blank of a one-digit day
// and of the days' width kept.
std::string leave_sentence(rt::Date from, rt::Date to, double days) {
    return "El " + rt::clip(FECHASTR(from, "M")) + " y el " + rt::clip(FECHASTR(to, "M")) + " " +
           picture(days, "@N_3") + " dias";
}

// The day before a date; no date stays no date.
rt::Date day_before(rt::Date d) {
    return d ? d - 1 : rt::Date{};
}

}  // namespace

void MergeEngine::RELACION_VAC() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    const std::string upper = option_upper();
    const bool words = upper.find("LETRAS") != std::string::npos;
    // "LETRAS" written in capitals, as some fields want it.
    const bool capital_words = rt::clip(OPCION).find("LETRAS") != std::string::npos;
    // A date field: its figure, the format option, and with the field's keyword in the
    // option the date with its month's name.
    const auto date_field = [&](rt::Date d, std::string_view keyword) {
        found_date(d);
        if (upper.find(rt::upper(keyword)) != std::string::npos) {
            RESULTADO = rt::clip(FECHASTR(d, "M"));
        }
    };
    if (field_is("Empleado")) {
        found_text(VAC.EMPLEADO.str());
    } else if (field_is("DiaVac")) {
        if (VAC.DIAS_VAC > 0) {
            ENCONTRADO = 1;
            RESULTADO = picture(VAC.DIAS_VAC, "@N03");
            if (upper.find("TOTAL") != std::string::npos) RESULTADO = picture(VAC.DIAS_VAC, "@N_3");
            if (words) RESULTADO = MONTOESC(VAC.DIAS_VAC, "D");
            if (upper.find("FECHAS") != std::string::npos) {
                RESULTADO = leave_sentence(VAC.F_SAL_R, VAC.F_REG_R, VAC.DIAS_VAC);
            }
        }
    } else if (field_is("DiaDin")) {
        if (VAC.DIAS_DIN > 0) {
            found_result(leave_sentence(VAC.F_ID, VAC.F_FD, VAC.DIAS_DIN));
        }
    } else if (field_is("DiaDinT")) {
        if (VAC.DIAS_DINERO > 0) {
            ENCONTRADO = 1;
            VALOR = rt::num_text(VAC.DIAS_DINERO);
            RESULTADO =
                words ? MONTOESC(VAC.DIAS_DINERO, "D") : rt::trim(picture(VAC.DIAS_DINERO, "@N_3"));
        }
    } else if (field_is("F_Sal_R")) {
        date_field(VAC.F_SAL_R, "Salida");
    } else if (field_is("Final")) {
        date_field(day_before(VAC.F_REG_R), "Final");
    } else if (field_is("F_Reg_R")) {
        date_field(VAC.F_REG_R, "Regreso");
    } else if (field_is("F_Sal_P")) {
        date_field(VAC.F_SAL_P, "Salida");
    } else if (field_is("F_Reg_P")) {
        date_field(VAC.F_REG_P, "Regreso");
    } else if (field_is("ANO")) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(VAC.ANO);
        RESULTADO = capital_words ? MONTOESC(VAC.ANO, "D") : rt::trim(picture(VAC.ANO, "@N04"));
    } else if (field_is("Total")) {
        ENCONTRADO = 1;
        RESULTADO = words ? MONTOESC(VAC.DIAS_T, "D") : picture(VAC.DIAS_T, "@N_3");
    } else if (field_is("DIASUSCT")) {
        // The absence days before the leave, in whole days.
        const double days = std::trunc(O_AUSECTR(rt::Date{}, day_before(VAC.F_SAL_R), 1));
        if (days > 0) {
            ENCONTRADO = 1;
            VALOR = rt::num_text(days);
            RESULTADO = capital_words ? MONTOESC(days, "D") : rt::trim(picture(days, "@N_6"));
        }
    } else if (field_is("F_Ini_Cau")) {
        // The accrual year ends the day before the planned leave.
        const rt::Date start =
            VAC.F_SAL_P ? rt::make_date(rt::month_of(VAC.F_SAL_P), rt::day_of(VAC.F_SAL_P),
                                        rt::year_of(VAC.F_SAL_P) - 1)
                        : rt::Date{};
        date_field(start, "Inicial");
    } else if (field_is("F_Fin_Cau")) {
        date_field(day_before(VAC.F_SAL_P), "Final");
    }
    trace_result();
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CES() {
    rt::OpenedHere ces(CES);
    VALOR.clear();
    ENCONTRADO = 0;
    std::string sql = " SELECT * FROM CES  WHERE  CES.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str());
    if (!add_policy_rule(CES, sql)) return;
    sql += " ORDER BY CES.F_LIQ";
    if (TRAZA != 0) trace_line(" FILTRADO  " + sql);
    if (!CES.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return;
    }
    if (!CES.next()) return;
    if (TRAZA != 0) {
        trace_line(" CES:Empleado " + CES.EMPLEADO.clip() + " ConVlr 1 CES:F_LIQ " +
                   trace_date(CES.F_LIQ));
    }
    RESULTADO.clear();
    const bool capital_words = rt::clip(OPCION).find("LETRAS") != std::string::npos;
    const bool any_words = option_upper().find("LETRAS") != std::string::npos;
    // An amount with its sign; in words with the currency when "LETRAS" is in capitals.
    const auto amount = [&](double v) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        RESULTADO = capital_words ? MONTOESC(v, "P") : rt::format_number(v, "@N$-15");
    };
    // The average salary: words with "LETRAS" in any case.
    const auto salary = [&](double v) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        RESULTADO = any_words ? MONTOESC(v, "P") : rt::format_number(v, "@N$15");
    };
    const auto count = [&](double v) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        RESULTADO = capital_words ? MONTOESC(v, "D") : rt::trim(picture(v, "@N_6"));
    };
    if (field_is("Empleado")) {
        found_text(CES.EMPLEADO.str());
    } else if (field_is("F_Liq")) {
        found_date(CES.F_LIQ);
    } else if (field_is("AñoLiq")) {
        const long year = rt::year_of(CES.F_LIQ);
        ENCONTRADO = 1;
        VALOR = rt::num_text(year);
        RESULTADO = capital_words ? MONTOESC(static_cast<double>(year), "D") : VALOR;
    } else if (field_is("Ces_Con")) {
        amount(CES.CES_CON);
    } else if (field_is("Ces_Con_Cau")) {
        amount(CES.CES_CON_CAU);
    } else if (field_is("Int_Con")) {
        amount(CES.INT_CON);
    } else if (field_is("Ces_Pag")) {
        amount(CES.CES_PAG);
    } else if (field_is("Int_Pag")) {
        amount(CES.INT_PAG);
    } else if (field_is("Ces_Par_Pag")) {
        amount(CES.CES_PAR_PAG);
    } else if (field_is("Sal_Bas_Mes")) {
        amount(CES.SAL_BAS_MES);
    } else if (field_is("Sal_Pro_Ces")) {
        salary(CES.SAL_PRO_CES);
    } else if (field_is("F_Solicitud")) {
        found_date(CES.F_SOLICITUD);
    } else if (field_is("Causa")) {
        found_text(CES.CAUSA.str());
    } else if (field_is("Tiempo")) {
        count(CES.TIEMPO);
    } else if (field_is("Resolucion")) {
        found_text(CES.RESOLUCION.str());
    } else if (field_is("FchExp")) {
        // No date of the settlement is the issue date: blank, not the day number 0.
        ENCONTRADO = 1;
    } else if (field_is("FchUltInt")) {
        found_date(CES.FCHULTINT);
    } else if (field_is("TotalCes")) {
        amount(CES.CES_PAR_PAG + CES.CES_CON);
    } else if (field_is("Anterior")) {
        amount(CES.CES_PAR_PAG);
    } else if (field_is("CesPagAct")) {
        amount(CES.CESPAGACT);
    } else if (field_is("Sal_Pro_CesDia")) {
        salary(CES.SAL_PRO_CES);
    } else if (field_is("Sal_Pro_CesMes")) {
        salary(CES.SAL_PRO_CES * 30);
    } else if (field_is("Dias_Ause")) {
        count(CES.DIAS_AUSE);
    } else if (field_is("F_UltInt")) {
        found_date(CES.FCHULTINT);
    }
    trace_result();
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
