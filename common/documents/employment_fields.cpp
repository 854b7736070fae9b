// Merge fields of the employment: an absence with its end dates, the employee's retirement
// record, the contract, the legal values, the compensation fund and the bank branch.
#include <cmath>
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/salary.h"
#include "common/sql_condition.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/bco.h"
#include "data/tables/bcu.h"
#include "data/tables/ccf.h"
#include "data/tables/ecnc.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/emv.h"
#include "data/tables/hsl.h"
#include "data/tables/plx.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

namespace {

// A start date plus a number of days, the last day raised to the next whole day when the
// count has a fraction ("20 hours of 8 a day from the 5th": 2.5 days, the 7th).
rt::Date end_after(rt::Date start, double days) {
    // The start day is itself the first day, hence the minus 1: 2 days from the 5th end on the
    // 6th. The tiny amount subtracted absorbs rounding noise in the division, which could
    // otherwise push an exact count up to one more day.
    return rt::Date::from_day_number(
        static_cast<std::int32_t>(std::ceil(days + start.day_number() - 1 - 1e-9)));
}

}  // namespace

void MergeEngine::RELACION_APE() {
    // The absence is not read here: APE must already hold it when the method is called. The other
    // tables are read on demand, inside the branches that need them.
    ENCONTRADO = 0;
    RESULTADO.clear();
    // Loads the absence type for the fields that print its data. An unknown type leaves APT blank,
    // so its fields print as empty text.
    const auto look_up_type = [] {
        APT.clear();
        APT.AUSENCIA = rt::clip(APE.AUSENCIA.str());
        if (!APT.get(APT.APTLLAVE)) APT.clear();
    };
    const auto hours = [this](double v) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        RESULTADO = rt::format_number(v, "@N_15.2");
        // The option replaces the figure with words; VALOR keeps the number either way.
        if (option_upper().find("LETRAS") != std::string::npos) RESULTADO = MONTOESC(v, "D");
    };
    if (field_is("EMPLEADO")) {
        found_result(APE.EMPLEADO.str());
    } else if (field_is("AUSENCIA")) {
        found_result(APE.AUSENCIA.str());
    } else if (field_is("N_AUSENCIA")) {
        found_result(APE.N_AUSENCIA.str());
    } else if (field_is("F_INI")) {
        found_date(APE.F_INI);
    } else if (field_is("F_FIN")) {
        // The absence's employee is read into the second buffer: the caller's EMP keeps the
        // document's employee for the fields after this one.
        A_EMP.clear();
        A_EMP.EMPLEADO = rt::clip(APE.EMPLEADO.str());
        A_EMP.get(A_EMP.EMPLLAVE);
        TNM.clear();
        TNM.TIPO_NOM = rt::clip(A_EMP.TIPO_NOM.str());
        // A missing payroll type leaves zero hours per day, which the test on per_day below turns
        // into a blank end date.
        if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();
        // The salary services read EMP: they are given the absence's employee for the call.
        const rt::RecordSnapshot kept = EMP.snapshot();
        EMP.restore(A_EMP.snapshot());
        const double factor = O_FACTOR(EMP.JORNADA.str());
        HSL.clear();
        // When no HSL row is found the buffer is blanked again, so O_FCTHSL() receives empty keys
        // and not remains of a failed read.
        if (O_CNSHSL() != 0) HSL.clear();
        const double load = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
        EMP.restore(kept);
        // Hours the employee really works per day: a factor of 0.5, 8 hours and a load of 1 give
        // 4. An absence of 20 hours then lasts 5 days, and from the 5th it ends on the 9th.
        const double per_day = factor * TNM.HRS_DIA * load;
        rt::Date end;
        if (per_day <= 0) {
            // Without working hours a day no end can be computed; this case comes first because it
            // also keeps zero out of the division below.
            end = rt::Date{};
        } else if (per_day > APE.HORAS) {
            // An absence shorter than one day ends on the day it starts. This also covers zero
            // hours, for which end_after() would give the day before the start.
            end = APE.F_INI;
        } else {
            end = end_after(APE.F_INI, APE.HORAS / per_day);
        }
        found_date(end);
    } else if (field_is("HORAS")) {
        hours(APE.HORAS);
    } else if (field_is("DESCRIPCION")) {
        look_up_type();
        found_result(APT.DESCRIPCION.str());
    } else if (field_is("CONCEPTO")) {
        look_up_type();
        found_result(APT.CONCEPTO.str());
    } else if (field_is("MOTIVO")) {
        EMV.clear();
        EMV.EMPLEADO = rt::clip(APE.EMPLEADO.str());
        // The reason is kept among the employee's variables, under the absence number as the
        // variable's name, so both parts of the key come from APE.
        EMV.VARIABLE_ = rt::clip(APE.N_AUSENCIA.str());
        if (!EMV.get(EMV.EMVLLAVE)) EMV.clear();
        found_result(EMV.DATO.str());
    } else if (field_is("ACUM_PAG")) {
        hours(APE.ACUM_PAG);
    } else if (field_is("FINIR")) {
        found_date(APE.FINIR);
    } else if (field_is("FFINR")) {
        // RELACION_TNM() is called for the TNM row, whose hours per day are read next; RESULTADO
        // is saved around it so that the call leaves no text behind.
        const std::string keep = RESULTADO;
        RELACION_TNM();
        RESULTADO = keep;
        const double h = TNM.HRS_DIA;
        rt::Date end;
        // Without hours per day the paid part ends where it starts.
        if (h <= 0 || h > APE.HORAS) {
            // The same answer serves an absence of less than a day, which ends on its first day.
            end = APE.FINIR;
        } else {
            // The payroll type's hours are used alone, without the factor and load applied for
            // F_FIN: 24 hours at 8 a day are 3 days, so from the 10th to the 12th.
            end = end_after(APE.FINIR, APE.HORAS / h);
        }
        found_date(end);
    } else if (field_is("CLAUSULA")) {
        found_result(APT.CLAUSULA.str());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EMR() {
    VALOR.clear();
    ENCONTRADO = 0;
    std::string sql = " SELECT * FROM EMR  WHERE  EMR.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str());
    // The policy condition has to be added before ORDER BY, since it belongs to the WHERE clause.
    // If it cannot be added the method leaves and the query is not sent.
    if (!add_policy_rule(EMR, sql)) return;
    // Just one row is read below, so this order decides which one: with several retirements, the
    // earliest is used.
    sql += " ORDER BY EMR.F_RETIRO ASC";
    if (TRAZA != 0) trace_line(" FILTRADO  " + sql);
    if (!EMR.send_sql(sql)) {
        rt::stop(rt::error_text() + " EMR " + rt::driver_message());
        return;
    }
    // An employee without a retirement is a normal case: the method ends quietly, with VALOR blank
    // and ENCONTRADO at 0.
    if (!EMR.next()) return;
    if (TRAZA != 0) {
        trace_line(" EMR:EMPLEADO " + rt::clip(EMR.EMPLEADO.str()) + " ConVlr 1 EMR:F_RETIRO " +
                   trace_date(EMR.F_RETIRO));
    }
    RESULTADO.clear();
    if (field_is("EMPLEADO"))
        found_text(EMR.EMPLEADO.str());
    else if (field_is("F_RETIRO"))
        found_date(EMR.F_RETIRO);
    else if (field_is("F_ANTIGUEDAD")) {
        ENCONTRADO = 1;
        // VALOR carries the day number, while RESULTADO is written with a fixed picture instead of
        // going through found_date().
        VALOR = std::to_string(EMR.F_ANTIGUEDAD.day_number());
        RESULTADO = rt::format_date(EMR.F_ANTIGUEDAD, "@D6.");
    } else if (field_is("CCOSTO"))
        found_text(EMR.CCOSTO.str());
    else if (field_is("REL_SINDICAL"))
        found_text(EMR.REL_SINDICAL.str());
    else if (field_is("REL_LABORAL"))
        found_text(EMR.REL_LABORAL.str());
    else if (field_is("TP_CONTR"))
        found_text(EMR.TP_CONTR.str());
    else if (field_is("DPTO"))
        found_text(EMR.DPTO.str());
    else if (field_is("OFICIO"))
        found_text(EMR.OFICIO.str());
    else if (field_is("NOMBRE"))
        found_text(EMR.NOMBRE.str());
    else if (field_is("TIPO") || field_is("TIPO_NOM"))
        found_text(EMR.TIPO_NOM.str());
    else if (field_is("CLASE") || field_is("CLASE_NOM"))
        found_text(EMR.CLASE_NOM.str());
    else if (field_is("SALARIO")) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(EMR.SALARIO);
        // Words only for "LETRAS" written in capitals, as the option is stored.
        RESULTADO = OPCION.find("LETRAS") != std::string::npos
                        ? MONTOESC(EMR.SALARIO, "P")
                        : rt::format_number(EMR.SALARIO, "@N$-15");
    } else if (field_is("MOT_RETIRO"))
        found_text(EMR.MOT_RETIRO.str());
    trace_result();
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_ECNC() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    ECNC.clear();
    // The contract is identified by employee, type and end date, all three copied from EMP. A
    // contract whose end date differs from the employee's current one is therefore not found, and
    // the method returns with ENCONTRADO at 0.
    ECNC.EMPLEADO = rt::clip(EMP.EMPLEADO.str());
    ECNC.TP_CONTR = rt::clip(EMP.TP_CONTR.str());
    ECNC.F_VCMT_CONTR = EMP.F_VCMT_CONTR;
    if (!ECNC.get(ECNC.ECNCLLAVE)) return;
    // Shared by the day and hour counts, so they have the same whole-number picture and the same
    // mode, "D"; the peso amounts below pass "P" instead.
    const auto count = [this](double v) { found_amount(v, "@N_15", "D"); };
    if (field_is("TP_CONTR"))
        found_text(ECNC.TP_CONTR.str());
    else if (field_is("F_VCMT_CONTR")) {
        // As with the employee's own date, the year 9999 prints blank and still counts as found.
        if (rt::year_of(ECNC.F_VCMT_CONTR) == 9999) {
            ENCONTRADO = 1;
            VALOR.clear();
            RESULTADO.clear();
        } else {
            found_date(ECNC.F_VCMT_CONTR);
        }
    } else if (field_is("F_INICIO_CONTR"))
        found_date(ECNC.F_INICIO_CONTR);
    else if (field_is("NROCONTRATO"))
        found_text(ECNC.NROCONTRATO.str());
    else if (field_is("F_FINAL_PRUEBA"))
        found_date(ECNC.F_INICIO_CONTR + ECNC.DIAS_PRUEBA);
    else if (field_is("DIAS_PRUEBA"))
        count(ECNC.DIAS_PRUEBA);
    else if (field_is("CCOSTO"))
        found_text(ECNC.CCOSTO.str());
    else if (field_is("DURACIONDIAS"))
        count(ECNC.DURACIONDIAS);
    else if (field_is("TPCALENDAR"))
        found_text(ECNC.TPCALENDAR.str());
    else if (field_is("NRORENOVACIONES"))
        found_number(ECNC.NRORENOVACIONES);
    else if (field_is("OBSERVACION"))
        found_text(ECNC.OBSERVACION.str());
    else if (field_is("VLRPPTO"))
        found_amount(ECNC.VLRPPTO, "@N$15", "P");
    else if (field_is("SALMES"))
        found_amount(ECNC.SALMES, "@N$15", "P");
    else if (field_is("PAGAHORAS"))
        found_text(ECNC.PAGAHORAS.str());
    else if (field_is("NROHORAS"))
        count(ECNC.NROHORAS);
    else if (field_is("HORASXLIQ"))
        count(ECNC.HORASXLIQ);
    // "ACUM_PAG" would print the hours still to settle as pesos: the contract records no paid
    // amount, so the field is answered as not found.
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_VSY() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The query has no condition or order, and one row is read: the table is used as a single
    // record of general values.
    if (!VSY.send_sql("SELECT * FROM VSY")) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return;
    }
    if (!VSY.next()) return;
    // Here the value is chosen by the option and not by the field name. The comparison is with the
    // whole option, so extra text in it leaves the field unfound.
    if (option_upper() == "PORC_SAL_INT")
        found_result(rt::format_number(VSY.PORC_SAL_INT, "@N_11.2"));
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CCF() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    CCF.clear();
    // The fund comes from the employee in EMP. A blank or unknown code ends the method with an
    // empty result and ENCONTRADO at 0.
    CCF.CDG_CCF = rt::clip(EMP.CDG_CCF.str());
    if (!CCF.get(CCF.CCFLLAVE)) return;
    if (field_is("CDG_CCF"))
        found_result(CCF.CDG_CCF.str());
    else if (field_is("Descripcion"))
        found_result(CCF.DSC_CCF.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_BCU() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    BCU.clear();
    // A branch is identified by bank and branch code together, so both must be set before the
    // read; the same branch code may exist under several banks.
    BCU.BANCO = rt::clip(EMP.BANCO.str());
    BCU.SUCURSAL = rt::clip(EMP.SUCURSAL.str());
    if (!BCU.get(BCU.BCULLAVE)) return;
    if (field_is("Banco"))
        found_result(BCO.BANCO.str());
    else if (field_is("SUCURSAL"))
        found_result(BCU.SUCURSAL.str());
    else if (field_is("Descripcion"))
        found_result(BCU.DESCRIPCION.str());
    else if (field_is("COD_ENT"))
        found_result(BCU.COD_ENT.str());
    else if (field_is("CAMPO1"))
        found_result(BCU.CAMPO1.str());
    else if (field_is("SUCURSALALTERNO"))
        found_result(BCU.SUCURSALALTERNO.str());
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
