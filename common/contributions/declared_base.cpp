// The contribution base declared in the monthly self-assessment, for the payments made on
// a base already declared (vacations, absences, averages, settlement contributions).
#include <string>

#include "common/bram.h"
#include "common/declared_contributions.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string two_digits_declared_base(double v) {
    return rt::format_number(v, "@N02");
}

// Year and zero-padded month, such as "202403", so that comparing the texts also orders the
// periods.
std::string year_month(rt::Date d) {
    return rt::format_number(static_cast<double>(rt::year_of(d)), "@N04") +
           two_digits_declared_base(static_cast<double>(rt::month_of(d)));
}

std::string date_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}

// The working state of one calculation: run settles the dates, builds the statement, adds up the
// matching AMA rows and converts the sum. The totals start at zero and are not reset, so each
// calculation needs a new object.
struct OIbcAma {
    // These are views of the caller's strings, which must outlive the call to run.
    std::string_view DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO, TPSALARIO, UNIDAD, MODO;
    bool DEBUG = false;
    rt::Date FINI{}, FFIN{}, F_NOVEDAD{};
    std::string IBCSOLOSRV, MNJIBCEMPLEADO;
    long NROMESES = 0, MESESCONTADOS = 0;
    double W_PROMIBC = 0, W_PROMDIAS = 0, W_SAL = 0;
    bool VENTANA = false;
    std::string FILTRADO, ORDEN, CONDEMP;

    void TRACE(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }

    // For mode "V", replaces the requested dates by a window ending at the novelty date. It also
    // needs the parameter set to "S" and SAL_FIJO equal to 2 in the ESE record, which is used as
    // the caller left it.
    void VER_IBC_VARIABLE() {
        if (rt::upper(rt::clip(MODO)) != "V") return;
        const std::string variable =
            LEERVSV("Wep:MnjIBCVariable", 0, "Maneja IBC variable Default N, Activo S",
                    "Alfanumerica", "N");
        if (rt::upper(rt::clip(rt::sub(variable, 1, 5))) != "S" || ESE.SAL_FIJO != 2) return;
        TRACE(" inicia VER_IBC_VARIABLE ESE:EMPLEADO " + ESE.EMPLEADO.str());
        if (!ESE.EMPLEADO.blank()) CONDEMP = " AMA.EMPLEADO = " + FNSQLFMT(ESE.EMPLEADO);
        // A novelty of 15 August 2024 gives a window from 1 August 2023, moved later if the
        // employee's F_ANTIGUEDAD is later.
        FINI = rt::make_date(rt::month_of(F_NOVEDAD), 1, rt::year_of(F_NOVEDAD) - 1);
        FFIN = F_NOVEDAD;
        if (rt::day_of(FFIN) == 31) FFIN = rt::make_date(rt::month_of(FFIN), 30, rt::year_of(FFIN));
        if (FINI < EMP.F_ANTIGUEDAD) FINI = EMP.F_ANTIGUEDAD;
        // Tells READ_MONTHS not to stop at the first matching row.
        VENTANA = true;
        TRACE(" POR ANO INICIAL FINI$ " + date_text(FINI) + " FINAL FFIN$ " + date_text(FFIN));
        TRACE(" Fin VER_IBC_VARIABLE ESE:EMPLEADO " + ESE.EMPLEADO.str());
    }

    // Selects only row ids. "S" or "T" in IBCSOLOSRV drops the entity and branch conditions, so
    // rows of the service under other entities count too.
    void BUILD_STATEMENT() {
        const bool solo_servicio = IBCSOLOSRV == "S" || IBCSOLOSRV == "T";
        const std::string empleado =
            MNJIBCEMPLEADO == "S"
                ? std::string(" AND ") + " AMA.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO)
                : std::string();
        FILTRADO =
            " SELECT AMA.CNSAMA FROM AMA  WHERE  AMA.DOCTO_IDENT = " + FNSQLFMT(DOCTO_IDENT) +
            empleado;
        if (!solo_servicio) {
            FILTRADO += std::string(" AND ") + " AMA.EMP_SS = " + FNSQLFMT(EMP_SS) + " AND " +
                        " AMA.SUCURSAL = " + FNSQLFMT(SUCURSAL);
        }
        FILTRADO += std::string(" AND ") + " AMA.SERVICIO = " + FNSQLFMT(SERVICIO);
        if (!rt::clip(CONDEMP).empty()) FILTRADO += " AND " + CONDEMP;
        // READ_MONTHS may stop early, so this order decides which rows are added: the oldest ones
        // within the range.
        ORDEN = " ORDER BY AMA.ANO,AMA.MES";
        FILTRADO += " " + ORDEN;
    }

    // Adds up the base, days and solidarity fund of the rows within the period range. It returns
    // false only when the statement cannot be sent; finding no rows is a success with zero totals.
    bool READ_MONTHS() {
        if (!AMA.send_sql(FILTRADO)) {
            coded_stop(" ");
            return false;
        }
        const std::string desde = year_month(FINI);
        const std::string hasta = year_month(FFIN);
        while (AMA.next()) {
            // The statement brings back only the id, which is saved before the clear so that the
            // full row can be read by its key.
            const std::int32_t id = AMA.CNSAMA;
            AMA.clear();
            AMA.CNSAMA = id;
            if (!AMA.get(AMA.AMALLAVE0)) continue;
            // The month goes through a number so that "3" becomes "03" and compares correctly with
            // the limits, both of which are included.
            const std::string periodo =
                rt::clip(AMA.ANO.str()) + two_digits_declared_base(rt::to_number(AMA.MES.str()));
            if (periodo < desde || periodo > hasta) continue;
            W_PROMIBC += AMA.IBC;
            W_PROMDIAS += AMA.DIAS_COT;
            GLO.AMAFONDO_SOLI += AMA.FONDO_SOLI;
            ++MESESCONTADOS;
            TRACE(" 0 W_promibc$ " + rt::num_text(W_PROMIBC) + " w_promdias$ " +
                  rt::num_text(W_PROMDIAS) + " ama:ibc " + rt::num_text(AMA.IBC) +
                  " ama:dias_cot " + rt::num_text(AMA.DIAS_COT) + " ama:ano " + AMA.ANO.str() +
                  " ama:mes " + AMA.MES.str() + " ama:emp_ss " + AMA.EMP_SS.str() +
                  " ama:sucursal " + AMA.SUCURSAL.str() + " ama:servicio " + AMA.SERVICIO.str() +
                  " GLO:AMAFONDO_SOLI " + rt::num_text(GLO.AMAFONDO_SOLI));
            TRACE(" MesesContados$ " + rt::num_text(MESESCONTADOS) + " nroMeses$ " +
                  rt::num_text(NROMESES));
            // Rows are counted, not distinct months, so two rows of one month use up two of the
            // allowance.
            if (MESESCONTADOS >= NROMESES) break;
            // Outside the variable window, "S" takes a single row, while "T" goes on to the row
            // limit.
            if (!VENTANA && IBCSOLOSRV == "S") break;
        }
        return true;
    }

    // The base per hour or per day needs the hours of a month; without them no base can
    // be given, and a base divided by nothing must never reach an amount.
    void CONVERT() {
        W_SAL = W_PROMIBC;
        TRACE(" 1 w_sal$ " + rt::num_text(W_SAL));
        // A monthly salary with exactly 30 days is returned as summed, before any conversion by
        // unit.
        if (rt::upper(rt::clip(TPSALARIO)) == "M" && W_PROMDIAS == 30) {
            TRACE(" 2-x  w_sal$ " + rt::num_text(W_SAL));
            return;
        }
        // Scales the sum to 30 days: 3,000,000 over 60 days gives 1,500,000. With no days the sum
        // stays as it is.
        if (W_PROMDIAS > 0) W_SAL = W_PROMIBC / W_PROMDIAS * 30;
        TRACE(" 2 w_sal$ " + rt::num_text(W_SAL));
        const std::string u = rt::upper(rt::clip(UNIDAD));
        if (u != "H" && u != "D") return;
        if (TNM.HORS_POR_MES == 0) {
            // Written even when the trace is off, since the resulting 0 would otherwise have no
            // explanation.
            trace_line("O_IBCAMA empleado " + EMP.EMPLEADO.clip() + " concepto " +
                       TBC.CONCEPTO.clip() + " tipo de nomina " + TNM.TIPO_NOM.str() +
                       " sin horas por mes: IBC por " + (u == "H" ? "hora" : "dia") + " 0");
            W_SAL = 0;
            return;
        }
        // With 240 hours a month and 8 a day, 2,400,000 gives 10,000 per hour or 80,000 per day.
        W_SAL = u == "H" ? W_SAL / TNM.HORS_POR_MES : W_SAL / TNM.HORS_POR_MES * TNM.HRS_DIA;
        TRACE(" 3 w_sal$ " + rt::num_text(W_SAL) + " IN:salario " + std::string(TPSALARIO) +
              " tnm:hors_por_mes " + rt::num_text(TNM.HORS_POR_MES));
    }

    double run(rt::Date start, rt::Date end) {
        rt::OpenedHere ama(AMA);
        const std::string concept_code = VSY.CPTO_BAS.str();
        IBCSOLOSRV = rt::upper(rt::clip(VARCPTGEN(concept_code, "No", "No", "Ama:IbcSoloSrv")));
        MNJIBCEMPLEADO =
            rt::upper(rt::clip(VARCPTGEN(concept_code, "No", "No", "Ama:MnjIBCEmpleado")));
        FINI = start;
        FFIN = end;
        if (FINI < EMP.F_ANTIGUEDAD) FINI = EMP.F_ANTIGUEDAD;
        // READ_MONTHS adds to this global, so it starts from zero here; after the call it holds
        // the fund of the rows counted.
        GLO.AMAFONDO_SOLI = 0;
        // Must come before the month count, because it can replace both dates.
        VER_IBC_VARIABLE();
        // The difference between the two months: January to March gives 2. Dates in one month give
        // 0, raised to 1 so that a row can still be counted.
        NROMESES = 12 * (rt::year_of(FFIN) - rt::year_of(FINI)) +
                   (rt::month_of(FFIN) - rt::month_of(FINI));
        if (NROMESES <= 0) NROMESES = 1;
        if (DEBUG) {
            trace_line("");
            TRACE(" INICIA O_IBCAMA empleado " + EMP.EMPLEADO.str() + " " + year_month(FINI) + " " +
                  year_month(FFIN) + " IN:servicio " + std::string(SERVICIO) + " Ama:IbcSoloSrv " +
                  IBCSOLOSRV + " VSY:CPTO_BAS " + concept_code + " nroMeses$ " +
                  rt::num_text(NROMESES));
        }
        BUILD_STATEMENT();
        TRACE(FILTRADO);
        if (!READ_MONTHS()) return 0;
        CONVERT();
        return W_SAL;
    }
};

}  // namespace

// The base is the return value, and GLO.AMAFONDO_SOLI is left as a second result. EMP, TNM and VSY
// must already hold the employee being computed; the novelty date matters only in mode "V".
double O_IBCAMA(std::string_view document, std::string_view entity, std::string_view branch,
                std::string_view service, rt::Date start, rt::Date end,
                std::string_view salary_type, std::string_view unit, std::uint8_t trace,
                std::string_view mode, rt::Date novelty_date) {
    OIbcAma p;
    p.DOCTO_IDENT = document;
    p.EMP_SS = entity;
    p.SUCURSAL = branch;
    p.SERVICIO = service;
    p.TPSALARIO = salary_type;
    p.UNIDAD = unit;
    p.MODO = mode;
    p.DEBUG = trace != 0;
    p.F_NOVEDAD = novelty_date;
    return p.run(start, end);
}
