// Two controls over the employee's period lines of a grouping as a whole: the rounding
// adjustment that makes the period's basic pay and hours come out exactly at the salary and
// the period's hours when they are off by a little, and the distribution of a grouping paid
// above the period's legal minimum.
#include <string>
#include <vector>

#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/movement/writer.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_basic_adjustment(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string var_of(std::string_view concept_code, const char* key, std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(concept_code, "No", "No", key), width);
}

}  // namespace

TabCEntry Run::line_entry(const std::string& concept_code) const {
    TabCEntry line;
    for (const TabCEntry& e : GLO.TAB_C.entries()) {
        if (e.CONCEPTO.clip() == concept_code) {
            line = e;
            break;
        }
    }
    line.CONCEPTO = concept_code;
    line.TIPO = "1";
    line.POL_RESTRIC = "";
    return line;
}

bool Run::record_line(const std::string& concept_code, double value, double hours) {
    const TabCEntry saved = TBC;
    TBC = line_entry(concept_code);
    GLO.W_VLR_LIQ = value;
    GLO.W_HRS_LIQ = hours;
    GLO.W_CCOSTO = EMP.CCOSTO.str();
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    GLO.MLQSALPRO = 0;
    GLO.W_NVP_EST = "";
    const movement::WriteTally before = movement::write_tally();
    O_MVTLIQ();
    const movement::WriteTally& after = movement::write_tally();
    TBC = saved;
    return after.rows_failed == before.rows_failed && after.rows_written > before.rows_written;
}

void Run::CONTROL_AJUSTEBASICO() {
    if (VSY.CPTO_PARM.blank()) return;
    const std::string parm = VSY.CPTO_PARM.clip();
    const std::string mode = up_basic_adjustment(var_of(parm, "Lq:CtrAjustBasico", 5));
    if (mode != "A" && mode != "H" && mode != "V") return;
    const bool trace_on =
        rt::to_number(
            LEERVSV("Grab:DebugDif", 0, "Visualizar Diferencias en redondeo", "Numerica", "")) != 0;
    const std::string value_concept(rt::first_chars(rt::clip(var_of(parm, "Lq:CptAjBasV", 20)), 4));
    const std::string hours_concept(rt::first_chars(rt::clip(var_of(parm, "Lq:CptAjBasH", 20)), 4));
    const std::string value_grouping = rt::clip(var_of(parm, "Lq:AgrCptVlr", 20));
    const std::string hours_grouping = rt::clip(var_of(parm, "Lq:AgrCptHrs", 20));
    const std::string blocking = rt::clip(var_of(parm, "Lq:AgrNoAjVlr", 20));
    const bool by_value = mode == "A" || mode == "V";
    const bool by_hours = mode == "A" || mode == "H";
    if ((by_value && (value_concept.empty() || value_grouping.empty())) ||
        (by_hours && (hours_concept.empty() || hours_grouping.empty()))) {
        if (trace_on) {
            trace_line(" control_ajusteBasico PARA EMPLEADO " + EMP.EMPLEADO.clip() +
                       " no realizado revise variables " +
                       " Lq:CptAjBasH, Lq:CptAjBasV, Lq:AgrCptHrs, Lq:AgrCptVlr del concepto "
                       "VSY:CPTO_PARM " +
                       parm);
        }
        return;
    }
    double w_BasNAj = 0;
    if (!blocking.empty()) w_BasNAj = O_BASELQ(blocking, EMP.EMPLEADO.clip(), 0, GLO.WSUMAJU);
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_LIQ = 0;
    // The value, within 5.0 of the salary.
    if (by_value) {
        const double w_BasPer = O_BASELQ(value_grouping, EMP.EMPLEADO.clip(), 0, GLO.WSUMAJU);
        const double MinBasPer = BASPER - 5.0, MaxBasPer = BASPER + 5.0;
        if (w_BasNAj <= 0 && w_BasPer != BASPER && MinBasPer <= w_BasPer && w_BasPer <= MaxBasPer) {
            const double DifBasPer = rt::round_to(BASPER - w_BasPer, 0.01);
            if (trace_on) {
                trace_line(" ANTES DE O_MVTLIQ DifBasPer$ " + rt::num_text(DifBasPer) +
                           " w_BasPer$ " + rt::num_text(w_BasPer) + " Lq:BasPer " +
                           rt::num_text(BASPER));
            }
            record_line(value_concept, DifBasPer, 0);
        }
    }
    // The hours, within 0.05 of the period's.
    if (by_hours) {
        O_BASELQ(hours_grouping, EMP.EMPLEADO.clip(), 1, GLO.WSUMAJU);
        const double w_HrsPer = GLO.NVNHORAS;
        const double MinHrsPer = HRSPER - 0.05, MaxHrsPer = HRSPER + 0.05;
        if (w_HrsPer != HRSPER && MinHrsPer <= w_HrsPer && w_HrsPer <= MaxHrsPer) {
            const double DifHrsPer = rt::round_to(HRSPER - w_HrsPer, 0.01);
            if (trace_on) {
                trace_line(" ANTES DE O_MVTLIQ DifHrsPer$ " + rt::num_text(DifHrsPer) +
                           " w_HrsPer$ " + rt::num_text(w_HrsPer) + " Lq:HrsPer " +
                           rt::num_text(HRSPER));
            }
            record_line(hours_concept, 0, DifHrsPer);
        }
    }
    GLO.NVNHORAS = 0;
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_LIQ = 0;
}

// Above the period's legal minimum M the grouping's lines, T in all, are paid as their
// share of the minimum (each concept's value x M / T, with its hours) and the excess T - M
// under the distribution concept: the total stays T. The lines are replaced only once every
// replacement is recorded.
void Run::DISTRIBUIRHSL_() {
    if (up_basic_adjustment(DISTRIBUIRHSL).empty() || up_basic_adjustment(DISTRIBUIRHSL) == "N")
        return;
    const std::string basic = VSY.CPTO_BAS.clip();
    double T = 0;
    QDIST.free();
    trace_line(basic + " distribuirhsl EN EL CONCEPTO VSY:CPTO_BAS " + " VERIFICA LAS VARIABLES " +
               " Cptdistribuirhsl " + CPTDISTRIBUIRHSL + " Agrdistribuirhsl " + AGRDISTRIBUIRHSL +
               " O EN VSY:SAL_MIN_LEGA " + rt::num_text(VSY.SAL_MIN_LEGA));
    CPTDISTRIBUIRHSL = rt::clip(var_of(basic, "Cptdistribuirhsl", 4));
    AGRDISTRIBUIRHSL = rt::clip(var_of(basic, "Agrdistribuirhsl", 20));
    if (CPTDISTRIBUIRHSL.empty() || AGRDISTRIBUIRHSL.empty() || VSY.SAL_MIN_LEGA <= 0) {
        trace_line(basic + " EN EL CONCEPTO VSY:CPTO_BAS " + " NO EXISTEN LAS VARIABLES " +
                   CPTDISTRIBUIRHSL + " " + AGRDISTRIBUIRHSL + " O EN VSY:SAL_MIN_LEGA " +
                   rt::num_text(VSY.SAL_MIN_LEGA));
        return;
    }
    const double M = TNM.DIAS_P * TNM.HRS_DIA * rt::safe_divide(VSY.SAL_MIN_LEGA, TNM.HORS_POR_MES);
    const std::string B = FNSQLFMT(" ");
    FILTRADOOTRO = "SELECT * FROM MLQ  WHERE  MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                   " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
                   " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                   " MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " MLQ.MES = " + FNSQLFMT(GLO.MES) +
                   " AND " + " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
                   " MLQ.CONCEPTO IN(SELECT CAD.CONCEPTO FROM CAD WHERE  CAD.AGRUPACION = " +
                   FNSQLFMT(AGRDISTRIBUIRHSL) + ") " + " AND " + " MLQ.COMPANIA  = " + B + " AND " +
                   " MLQ.CNSFINANCIERO = " + B + " AND " + " MLQ.DESTINOFINANCIERO = " + B +
                   " AND " + " MLQ.DOCUMENTO = " + B + " AND " + " MLQ.ANOCTBLE = " + B + " AND " +
                   " MLQ.MESCTBLE = " + B + " AND " + " MLQ.FECHACTABLE IS NULL" + " AND " +
                   " MLQ.ESTADO = " + B;
    rt::OpenedHere mlq(MLQ);
    const bool ok = MLQ.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    // Outside an alias pass: the alias's own lines are the principal's to distribute.
    std::vector<std::int32_t> ids;
    while (MLQ.next()) {
        if (ALIAS != 0) continue;
        T += MLQ.VALOR;
        ids.push_back(MLQ.CNSMLQ);
        const std::string code = MLQ.CONCEPTO.clip();
        if (QDIST.get_first([&](const QdistEntry& e) { return e.CONCEPTO.clip() == code; })) {
            QDIST.buffer.HORAS += MLQ.HORAS;
            QDIST.buffer.VALOR += MLQ.VALOR;
            QDIST.put();
        } else {
            QDIST.buffer = QdistEntry{};
            QDIST.buffer.CONCEPTO = code;
            QDIST.buffer.HORAS = MLQ.HORAS;
            QDIST.buffer.VALOR = MLQ.VALOR;
            QDIST.add_sorted([](const QdistEntry& a, const QdistEntry& b) {
                return rt::compare_text(a.CONCEPTO.str(), b.CONCEPTO.str()) < 0;
            });
        }
    }
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL(false);
        QDIST.free();
        return;
    }
    trace_line(" el valor a distribuir " + rt::num_text(T) + " DE LA CONSULTA " + FILTRADOOTRO);
    if (T <= 0) {
        trace_line(AGRDISTRIBUIRHSL + " PARA ESTA AGRUPACION Agrdistribuirhsl " +
                   " EN EL CONCEPTO VSY:CPTO_BAS " + basic + " NO HAY VALORES PARA DISTRIBUIR ");
        QDIST.free();
        return;
    }
    if (T <= M) {
        trace_line(" el valor a distribuir " + rt::num_text(T) + " ES MENOR QUE EL MINIMO LEGAL " +
                   rt::num_text(M) + " de esta consulta " + FILTRADOOTRO);
        QDIST.free();
        return;
    }
    if (O_CNSHSL() != 0) {
        HSL.clear();
        QDIST.free();
        return;
    }
    // The replacements are told apart from the lines they replace by their row number.
    std::int32_t last_before = 0;
    {
        rt::OpenedHere wdum(WDUM);
        if (WDUM.send_sql("SELECT MAX(CNSMLQ) FROM MLQ") && WDUM.next()) {
            last_before = static_cast<std::int32_t>(rt::to_long(WDUM.C1.clip()));
        }
    }
    bool recorded = record_line(CPTDISTRIBUIRHSL, rt::round_to(T - M, 0.01), 0);
    for (const QdistEntry& e : QDIST.entries()) {
        const double share = rt::round_to(e.VALOR * M / T, 0.01);
        if (share > 0) recorded = record_line(e.CONCEPTO.clip(), share, e.HORAS) && recorded;
    }
    QDIST.free();
    if (!recorded) {
        // Half a distribution would pay twice: the replacements written go, the lines stay.
        trace_line(" distribuirhsl EMPLEADO " + EMP.EMPLEADO.clip() +
                   " no se grabaron todas las lineas distribuidas: se conservan las originales");
        RUVAK::report_run_failure(EMP.EMPLEADO.str(), CPTDISTRIBUIRHSL, GLO.F_INICIAL,
                                  "el básico no se repartió por la historia de salarios: no se "
                                  "grabaron todas sus líneas y quedan las originales");
        FILTRADOOTRO = "DELETE FROM MLQ WHERE MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                       " AND MLQ.CNSMLQ > " + FNSQLFMT(static_cast<long long>(last_before));
        if (!MLQ.send_sql(FILTRADOOTRO)) ERROR_SQL(false);
        return;
    }
    std::string list;
    for (std::int32_t id : ids)
        list += (list.empty() ? "" : ",") + FNSQLFMT(static_cast<long long>(id));
    FILTRADOOTRO = "DELETE FROM MLQ WHERE MLQ.CNSMLQ IN (" + list + ")";
    if (!MLQ.send_sql(FILTRADOOTRO)) {
        end_with_failure(
            "LIQUIDACION NO TERMINADA: no se pudieron reemplazar las lineas "
            "distribuidas del empleado " +
            EMP.EMPLEADO.clip() + " " + rt::error_text() + " " + rt::driver_message());
    }
}

}  // namespace payroll_run
