// What the vacation policy pays besides the vacation line: the value or the hours of a
// vacation entry paid under another concept, posted at once or, when the vacation ends after
// the period, kept as a pending vacation novelty (NVP) for a later period; and the reported
// hours of the concept valued at the vacation salary.
#include <string>
#include <vector>

#include "common/identifiers.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cns.h"
#include "data/tables/emp.h"
#include "data/tables/nvp.h"
#include "payroll/policies/vacation/lq034.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

namespace {

std::string up_other_concept(std::string_view s) {
    return rt::upper(rt::clip(s));
}
void nvp_stop() {
    write_stop(rt::error_text() + " NVP " + rt::driver_message());
}

}  // namespace

void Lq034::PAGOTROCPTCONS() {
    const std::string mode = up_other_concept(TBC.PVACCONSOTRCPT.str());
    const std::string other = rt::clip(TBC.OTROCPT.str());
    if ((mode != "S" && mode != "UN" && mode != "PD") || other.empty()) return;
    const QvacEntry& e = QVAC.buffer;
    const double entry_value = GLO.W_VLR_LIQ, entry_hours = GLO.W_HRS_LIQ;
    if (mode == "S") {
        // Only entries of an earlier service year go to the other concept.
        if (!(e.ANO < rt::to_number(GLO.ANO.str()))) return;
    } else {
        // The hours of the days after the last working day, at the hourly salary.
        LOC_W_VLR = wHrsDia * GLO.W_SALH_ACT;
        GLO.W_HRS_LIQ = wHrsDia;
    }
    TabCEntry& cpt = GLO.TAB_C.buffer;
    const std::string code = cpt.CONCEPTO.str(), kind = cpt.TIPO.str();
    if (debugging())
        debug(" LQ034 PAGOTROCPTCONS " + mode + " OtroCpt " + other + " valor " +
              rt::num_text(LOC_W_VLR) + " horas " + rt::num_text(GLO.W_HRS_LIQ));
    if (LOC_W_VLR > 0) {
        cpt.CONCEPTO = other;
        cpt.TIPO = "1";
        GLO.W_VLR_LIQ = LOC_W_VLR;
        if (mode == "PD" && e.F_REG_R > GLO.F_FINAL) {
            GRABAR_NVP();
        } else {
            GLO.MLQBASE = GLO.MLQSALPRO;
            MVTLIQ();
        }
    }
    cpt.CONCEPTO = code;
    cpt.TIPO = kind;
    if (mode == "S") {
        // The value went to the other concept: the vacation entry posts nothing.
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
    } else {
        GLO.W_VLR_LIQ = entry_value;
        GLO.W_HRS_LIQ = entry_hours;
    }
}

void Lq034::GRABAR_NVP() {
    const rt::Date last_day = QVAC.buffer.F_REG_R - 1;
    const std::string concept_code = rt::clip(GLO.TAB_C.buffer.CONCEPTO.str());
    rt::OpenedHere nvp(NVP);
    // A run of the period again replaces the employee's row of the same date. Only the
    // employee's rows are asked for: the period's rows of the concept are also those this
    // run wrote for every employee before, a read that would grow with the company.
    const std::string sql = " SELECT * FROM NVP  WHERE  NVP.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                            " AND " + " NVP.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                            " NVP.ANO = " + FNSQLFMT(GLO.ANO) + " AND " +
                            " NVP.MES = " + FNSQLFMT(GLO.MES) + " AND " +
                            " NVP.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
                            " NVP.CONCEPTO = " + FNSQLFMT(concept_code) + " AND " +
                            " NVP.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO);
    if (debugging()) debug(" LQ034 GRABAR_NVP " + sql);
    if (!NVP.send_sql(sql)) {
        nvp_stop();
        return;
    }
    std::vector<std::string> replaced;
    while (NVP.next()) {
        if (rt::clip(NVP.EMPLEADO.str()) == rt::clip(EMP.EMPLEADO.str()) &&
            NVP.F_P_LIQ == last_day) {
            replaced.push_back(NVP.NUMERO.str());
        }
    }
    if (rt::error_code() == rt::kBadStatement) {
        nvp_stop();
        return;
    }
    for (const std::string& old : replaced) {
        const std::string del = "DELETE FROM NVP WHERE NVP.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                                " AND NVP.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
                                " AND NVP.NUMERO = " + FNSQLFMT(old);
        if (!NVP.send_sql(del)) {
            nvp_stop();
            return;
        }
    }
    // The novelty number: the year's last two digits and a six-digit consecutive number.
    GLO.MODULO = "KARU";
    OGENCNS();
    const std::string year = std::to_string(rt::year_of(rt::today()) % 100);
    const std::string number = std::string(year.size() < 2 ? "0" : "") + year +
                               rt::format_number(static_cast<double>(CNS.CONSECUTIVO), "@N06");
    NVP.clear();
    NVP.TIPO_NOM = GLO.TIPO_NOM.str();
    NVP.CLASE_NOM = GLO.CLASE_NOM.str();
    NVP.NUMERO = number;
    NVP.ANO = GLO.ANO.str();
    NVP.MES = GLO.MES.str();
    NVP.PERIODO = GLO.PRD.str();
    NVP.EMPLEADO = EMP.EMPLEADO.str();
    NVP.CONCEPTO = concept_code;
    NVP.HORAS = GLO.W_HRS_LIQ;
    NVP.VALOR = LOC_W_VLR;
    NVP.F_P_LIQ = last_day;
    NVP.CCOSTO = EMP.CCOSTO.str();
    NVP.N_PRESTAMO = number;
    NVP.OFICIO = EMP.OFICIO.str();
    NVP.DPTO = EMP.DPTO.str();
    NVP.AREA = EMP.AREA.str();
    NVP.GRUPO = EMP.GRUPO.str();
    NVP.SUBGRUPO = EMP.SUBGRUPO.str();
    NVP.UBICACION = EMP.UBICACION.str();
    if (!NVP.add()) {
        nvp_stop();
        return;
    }
    if (debugging())
        debug(" LQ034 GRABAR_NVP novedad " + number + " valor " + rt::num_text(NVP.VALOR) +
              " horas " + rt::num_text(NVP.HORAS) + " fecha " + trace_date(last_day));
}

void Lq034::NOVEDADES() {
    if (up_other_concept(TBC.VALORIZA.str()) != "S" || !(GLO.W_HRS > 0)) return;
    // The reported hours at the vacation salary instead of the reported value.
    GLO.W_VLR_LIQ -= GLO.W_VLR;
    QVAC.buffer.F_SAL_R = GLO.F_INICIAL;
    SALARIO_();
    if (debugging())
        debug(" LQ034 NOVEDADES horas " + rt::num_text(GLO.W_HRS_LIQ) + " valor " +
              rt::num_text(GLO.W_VLR_LIQ));
}

}  // namespace vacation_pay
