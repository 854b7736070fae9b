// The salary in force at the final date of the average and the monthly basic salary every
// kind of salary starts from: the row of the salary history chosen, its teaching-load,
// flexible and other-currency salary, scaled to a month by the payroll type's hours and
// the part-time factor, brought back to 100 % when asked, plus an employee variable.
#include <string>

#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/currency.h"
#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

std::string up_average_salary_in_force(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_average_salary_in_force(double v) {
    return rt::num_text(v);
}
bool fetch_row(std::int32_t cnshsl) {
    HSL.clear();
    HSL.CNSHSL = cnshsl;
    return HSL.get(HSL.HSLLLAVE0);
}
void fetch_row_dated(rt::Date date) {
    HSL.clear();
    HSL.EMPLEADO = EMP.EMPLEADO.str();
    HSL.F_AUMENTO = date;
    if (!HSL.get(HSL.HSLLLAVE)) HSL.clear();
}

// The salary row in force as its fetch by number landed it, with the connection's writes then:
// while this connection has written nothing since, the row stands as it was landed.
struct LandedRow {
    rt::BufferCopy buffer;
    long long number = 0;
    unsigned long long serial = 0, undo = 0;
    long long written = 0;

    void keep() {
        const rt::Connection& c = rt::thread_connection();
        HSL.keep_buffer(buffer);
        number = HSL.current_row();
        serial = c.serial();
        undo = c.undo_serial();
        written = c.rows_written();
    }
    bool stands() const {
        const rt::Connection& c = rt::thread_connection();
        return number != 0 && serial == c.serial() && undo == c.undo_serial() &&
               written == c.rows_written();
    }
};

// The same fetch by date, answered by the row landed by number when no other row of the
// employee has that date (on SQLite the fetch then costs the row's number alone).
void fetch_row_dated(rt::Date date, const LandedRow& landed) {
    if (landed.stands()) {
        HSL.clear();
        HSL.EMPLEADO = EMP.EMPLEADO.str();
        HSL.F_AUMENTO = date;
        if (HSL.get_known_row(*HSL.HSLLLAVE, landed.buffer, landed.number)) return;
    }
    fetch_row_dated(date);
}

}  // namespace

void Promsal::HallarUltSlr() {
    rt::OpenedHere open(HSL);
    flexible_rows.clear();
    flexible_flag = 0;
    SLRBSCPRD = 0;
    FCHULTSLR = EMP.F_ULT_SALAR;
    rt::Date F_ULSAL{};
    std::int32_t CNSHSL = 0;
    rt::Date FFinSalario = PRS.F_FIN;
    if (up_average_salary_in_force(variable(var("Prs:MnjFechaSal"))) == "S" &&
        PRS.FECHASALARIO > rt::Date{}) {
        FFinSalario = PRS.FECHASALARIO;
    }
    SQL = salary_history_sql(EMP.EMPLEADO.str());
    const std::string tomar = up_average_salary_in_force(TOMARULTSAL);
    if (!HSL.send_sql(SQL)) {
        rechazada(" ERROR EN CONCEPTO " + TBC.CONCEPTO.clip() + " O_PROMSAL HSL " +
                      std::to_string(rt::error_code()) + " " + rt::clip(rt::error_text()) + " " +
                      rt::clip(SQL),
                  "la historia salarial");
    } else {
        double last_flexible = -1;
        while (HSL.next()) {
            if (up_average_salary_in_force(HSL.TPSALARIO.str()) == "F" &&
                HSL.SALARIO != last_flexible) {
                flexible_rows.push_back({HSL.F_AUMENTO, HSL.SALARIO});
                last_flexible = HSL.SALARIO;
            }
            if (tomar == "S") {
                if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
            } else if (!(FFinSalario < EMP.F_ULT_SALAR &&
                         up_average_salary_in_force(REVULTSAL) == "S")) {
                if (HSL.F_AUMENTO > FFinSalario) continue;
            }
            F_ULSAL = HSL.F_AUMENTO;
            CNSHSL = HSL.CNSHSL;
        }
    }
    if (tomar == "S" && CNSHSL < 1) {
        CNSHSL = EMP.CNSHSL;
        fetch_row(CNSHSL);
        F_ULSAL = EMP.F_ULT_SALAR;
    }
    if (!(F_ULSAL > rt::Date{})) F_ULSAL = EMP.F_ULT_SALAR;
    FCHULTSLR = F_ULSAL;
    BUSCAHSL = 0;
    thread_local LandedRow landed;
    landed.number = 0;
    if (!fetch_row(CNSHSL) || HSL.F_AUMENTO != FCHULTSLR) {
        BUSCAHSL = 1;
        if (O_CNSHSL() != 0) HSL.clear();
    } else {
        landed.keep();
    }
    SLRBSCPRD = HSL.SALARIO;
    hslfactor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    HSLCOD_MOTIVO = HSL.COD_MOTIVO.str();
    MONEDA_SALARIO();
    SLRBSCPRD = SALARIO;
    factorflexible();
    flexible_flag = up_average_salary_in_force(HSL.TPSALARIO.str()) == "F" ? 1 : 0;
    FLEXIBLE();
    ASIGNATURA();
    if (SLRBSCPRD <= 0) SALARIO_ULTIMO_AUMENTO();
    fetch_row_dated(FCHULTSLR, landed);
    MONEDA_SALARIO();
    SLRBSCPRD = SALARIO;
    // The salary per payroll period scaled to a month.
    SalBasMes =
        divide(SLRBSCPRD * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA, "TNM:DIAS_P x TNM:HRS_DIA") *
        FCTJOR * hslfactor;
    SAL_PRO_LIQ = SalBasMes;
    SalBasMesX = SalBasMes;
    SALARIO_100();
    if (DEBUGRPT != 0)
        report("    SALARIO BASICO MESUAL(SalBasMes$) : " + num_average_salary_in_force(SalBasMes));
    if (DEBUGRPT != 0)
        report("    SALARIO BASICO DIARIO(SalBasMes$/30) : " +
               num_average_salary_in_force(SalBasMes / 30));
    const std::string tipo = up_average_salary_in_force(PRS.TIPO_SAL.str());
    if (tipo == "B" || tipo == "C" || tipo == "V" || tipo == "T" || tipo == "X" || tipo == "Y") {
        VALOR_VAR_TRAB();
        suma_basico();
    }
}

void Promsal::ULTIMO_SALARIO() {
    fetch_row_dated(EMP.F_ULT_SALAR);
    SLRBSCPRD = HSL.SALARIO;
    FCHULTSLR = HSL.F_AUMENTO;
    hslfactor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    HSLCOD_MOTIVO = HSL.COD_MOTIVO.str();
    MONEDA_SALARIO();
    SLRBSCPRD = SALARIO;
    factorflexible();
    FLEXIBLE();
    ASIGNATURA();
}

void Promsal::factorflexible() {
    HSLPORCDESAL = 1;
    if (up_average_salary_in_force(HSL.TPSALARIO.str()) == "F") HSLPORCDESAL = HSL.PORCDESAL / 100;
}

void Promsal::FLEXIBLE() {
    const std::string tipo = up_average_salary_in_force(TIPOFLEX);
    if (up_average_salary_in_force(HSL.TPSALARIO.str()) != "F") {
        if (tipo == "SF") SLRBSCPRD = 0;
        return;
    }
    if (rt::clip(AGRUPEMPC).empty()) return;
    FLEXIBLE_VALOR =
        O_SALEMPC(EMP.EMPLEADO.str(), HSL.CNSEMPB.str(), HSL.TPSALARIO.str(), rt::clip(AGRUPEMPC));
    if (tipo == "M") {
        const double factor = FCTJOR * hslfactor;
        SLRBSCPRD += factor > 0 ? FLEXIBLE_VALOR / factor : FLEXIBLE_VALOR;
    } else if (tipo == "SF") {
        SLRBSCPRD = FLEXIBLE_VALOR;
    } else {
        FLEXIBLE_VALOR =
            divide(FLEXIBLE_VALOR, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") * TNM.HRS_DIA * TNM.DIAS_P;
        SLRBSCPRD += FLEXIBLE_VALOR;
    }
}

void Promsal::ASIGNATURA() {
    const std::string tipo = up_average_salary_in_force(HSL.TPSALARIO.str());
    std::string grouping;
    if (tipo == "D") {
        grouping = rt::clip(AGRUPEMPMD);
    } else if (tipo == "M") {
        grouping = rt::clip(AGRUPEMPMM);
    } else {
        return;
    }
    SLRBSCPRD = O_SALEMPM(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), grouping) *
                TNM.HRS_DIA * TNM.DIAS_P;
}

void Promsal::MONEDA_SALARIO() {
    SALARIO = SLRBSCPRD > 0 ? SLRBSCPRD : HSL.SALARIO;
    if (HSL.OTRAMND == 0) return;
    GLO.MONEDA = HSL.MONEDA.str();
    if (HSL.MONEDA.blank()) return;
    FINI = GLO.F_INICIAL;
    FFIN = GLO.F_FINAL;
    // Without "Prs:RespetaFchMnd" the rates are those of the year up to the final date,
    // from the seniority date when that is later than 1 January. (A window from the final
    // date back to 1 January would hold no rate at all and leave the salary unconverted.)
    const std::string respeta = up_average_salary_in_force(variable(var("Prs:RespetaFchMnd")));
    if (!respeta.empty() && respeta != "S") {
        GLO.F_INICIAL = rt::make_date(1, 1, rt::year_of(PRS.F_FIN));
        GLO.F_FINAL = PRS.F_FIN;
        if (EMP.F_ANTIGUEDAD > GLO.F_INICIAL) GLO.F_INICIAL = EMP.F_ANTIGUEDAD;
    }
    GLO.TASA = 1;
    GLO.SALARIO = SALARIO;
    if (BRAM::POLSALARIOMND() != 0) {
        trace_line("Para empleado " + EMP.EMPLEADO.str() +
                   " Salario por otra moneda CON INCOVENIENTES revise el debug ");
    }
    SALARIO = GLO.SALARIO;
    MONEDA_CONVERTIDA = 1;
    GLO.F_INICIAL = FINI;
    GLO.F_FINAL = FFIN;
}

// A salary kept at a share of itself is brought back to 100 %. A share of 0 % (or of
// 100 % for the flexible part) cannot be divided by: the amount stays as it is, with a
// trace line, rather than become 0 or infinite.
void Promsal::SALARIO_AL_100() {
    const std::string kind = up_average_salary_in_force(SALARIO100);
    auto by = [&](double divisor, const char* what) {
        if (divisor == 0) {
            trace_line(" O_PROMSAL Prs:Salario100 " + kind + " sin division por " + what +
                       " = 0 Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip() +
                       ": salario sin llevar al 100 %");
            return;
        }
        SAL_PRO_LIQ = SAL_PRO_LIQ / divisor;
    };
    if (kind == "S") {
        by(HSLPORCDESAL, "HSL:PORCDESAL");
    } else if (kind == "FLE") {
        by(1 - HSLPORCDESAL, "1 - HSL:PORCDESAL");
    } else if (kind == "F") {
        double divisor = number(var("Prs:DivFactBas"));
        if (divisor <= 0) divisor = 100;
        double factor = number(var("Prs:FactBasico")) / divisor;
        if (factor <= 0) factor = 1;
        SAL_PRO_LIQ = SAL_PRO_LIQ / factor;
    } else if (kind == "VE") {
        const auto n = static_cast<long>(rt::truncate(number(var("Prs:NroVarEmp"))));
        const double vars[] = {EMP.VAR_TRA_01, EMP.VAR_TRA_02, EMP.VAR_TRA_03, EMP.VAR_TRA_04,
                               EMP.VAR_TRA_05, EMP.VAR_TRA_06, EMP.VAR_TRA_07, EMP.VAR_TRA_08,
                               EMP.VAR_TRA_09, EMP.VAR_TRA_10};
        SALRIOVAR = n >= 1 && n <= 10 ? vars[n - 1] : 0;
        if (SALRIOVAR > 0) SAL_PRO_LIQ = SALRIOVAR;
    }
}

void Promsal::VALOR_VAR_TRAB() {
    ValorVarTrab = 0;
    const auto n = static_cast<long>(rt::truncate(number(var("Prs:N_Var_Trab"))));
    if (up_average_salary_in_force(variable(var("Prs:MnjVar_Trab"))) == "S" && n != 0) {
        ValorVarTrab = LEERVRBTRB(static_cast<std::uint8_t>(n));
        if (up_average_salary_in_force(PRS.TIPPOREXC.str()) == "FE" && EMP.FACT_PREST > 0) {
            ValorVarTrab = ValorVarTrab / (EMP.FACT_PREST / 100 + 1);
        }
    }
    SAL_PRO_LIQ += ValorVarTrab;
}

}  // namespace salary_average
