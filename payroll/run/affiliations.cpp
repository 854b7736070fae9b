// What the run loads of each employee for the policies: the social-security affiliations
// (with the family-compensation fund) the registration check and the contribution
// policies read, the lines of the benefit template, and the month's earnings net of
// deductions on which the minimum-deduction control of the recording works.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ccf.h"
#include "data/tables/ctr.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/ser.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

bool has_affiliation(const std::string& entity, const std::string& service) {
    for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
        if (e.EMP_SS.clip() == entity && e.SERVICIO.clip() == service) return true;
    }
    return false;
}

bool read_failed() {
    return rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable;
}

}  // namespace

std::string affiliations_statement(std::string_view employee) {
    return "SELECT * FROM ESE  WHERE ESE.EMPLEADO = " + FNSQLFMT(employee) +
           " ORDER BY ESE.EMP_SS,ESE.SERVICIO,ESE.SUCURSAL";
}

void Run::MATRICULAESE() {
    FILTRADOOTRO = affiliations_statement(EMP.EMPLEADO.str());
    rt::OpenedHere ese(ESE), ser(SER), ctr(CTR), ccf(CCF);
    const bool ok = ESE.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    // The rows first: looking a service or class up must not disturb the read.
    std::vector<rt::RecordSnapshot> rows;
    while (ESE.next()) rows.push_back(ESE.snapshot());
    if (read_failed()) ERROR_SQL(false);
    rt::Queue<QeseEntry>& q = RUVAK::MOD.QESE;
    // The first branch of each entity and service wins.
    for (const rt::RecordSnapshot& row : rows) {
        ESE.restore(row);
        SER.clear();
        SER.SERVICIO = ESE.SERVICIO.str();
        if (!SER.get(SER.SERLLAVE)) SER.clear();
        if (has_affiliation(ESE.EMP_SS.clip(), ESE.SERVICIO.clip())) continue;
        const std::string kind = up(SER.TIPO.str());
        QeseEntry& e = q.buffer;
        e = QeseEntry{};
        e.EMP_SS = ESE.EMP_SS.str();
        e.SERVICIO = ESE.SERVICIO.str();
        e.SAL_FIJO = rt::num_text(ESE.SAL_FIJO);
        e.SAL_REP = ESE.SAL_REP;
        e.ESTADO = ESE.ESTADO.str();
        e.SERTIPO = SER.TIPO.str();
        if (kind == "R") {
            CTR.clear();
            CTR.CODIGO_CT = ESE.CODIGO_CT.str();
            e.APORTE = CTR.get(CTR.CTRLLAVE) ? CTR.APORTE : 0;
        }
        e.MNJACAI = ESE.MNJACAI.str();
        if (kind == "P" && ESE.MNJACAI.clip() != "1") e.MNJACAI = "0";
        e.CODIGOACAI = ESE.CODIGOACAI.str();
        q.add();
    }
    // The family-compensation fund, when the payroll's switch asks for it.
    if (EMP.CDG_CCF.blank() || up(LIQ_CAJACFF) != "S") return;
    CCF.clear();
    CCF.CDG_CCF = EMP.CDG_CCF.str();
    if (!CCF.get(CCF.CCFLLAVE)) return;
    if (has_affiliation(CCF.CDG_CCF.clip(), "CF")) return;
    QeseEntry& e = q.buffer;
    e = QeseEntry{};
    e.EMP_SS = CCF.CDG_CCF.str();
    e.SERVICIO = "CF";
    e.SAL_FIJO = "0";
    e.SERTIPO = "C";
    e.APORTE = CCF.PORC_CCF;
    q.add();
}

void Run::CARGAPLANTILLABEN() {
    FILTRADOOTRO = "SELECT * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                   " AND " + " EMPC.CNSEMPB = " + FNSQLFMT(HSL.CNSEMPB);
    rt::OpenedHere empc(EMPC);
    const bool ok = EMPC.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    while (EMPC.next()) {
        QempcEntry& e = QEMPC.buffer;
        e = QempcEntry{};
        e.EMPLEADO = EMPC.EMPLEADO.str();
        e.CNSEMPB = EMPC.CNSEMPB.str();
        e.CONCEPTO = EMPC.CONCEPTO.str();
        e.VALOR = EMPC.VALOR;
        e.PRIORIDAD = EMPC.PRIORIDAD;
        e.CALCULADO = EMPC.CALCULADO.str();
        e.COND_PER = EMPC.COND_PER;
        e.VALORLIQ = EMPC.VALORLIQ;
        QEMPC.add();
    }
    if (read_failed()) ERROR_SQL(false);
}

void Run::BUSCAR_ACU() {
    double DEVENGADOSMES = 0, DEDUCCLEYMES = 0, DEDUCCIONMES = 0, DEVENGADOSSUM = 0;
    // Concepts paid in kind are left out of the three sums. The statutory mark is a
    // number and is compared with a number: against the text '1' an engine that does not
    // convert would find no statutory deduction at all.
    FILTRADOOTRO =
        " SELECT SUM(CASE WHEN CPT.TIPO = " + FNSQLFMT("1") +
        " THEN ACU.VALOR ELSE 0 END) DEVENGADO," + " SUM(CASE WHEN ISNULL(D.DELEY,0) = 1" +
        " THEN ACU.VALOR ELSE 0 END) DEDDELEY," + " SUM(CASE WHEN CPT.TIPO = " + FNSQLFMT("2") +
        " THEN ACU.VALOR ELSE 0 END) DEDUCCIONES" +
        " FROM ACU INNER JOIN CPT ON ACU.CONCEPTO = CPT.CONCEPTO " +
        " LEFT JOIN (SELECT 1 DELEY, CONCEPTO FROM CVR WHERE VARIABLE_ = " + FNSQLFMT("DeLey") +
        " AND DATO = " + FNSQLFMT("C") + ") D ON D.CONCEPTO = ACU.CONCEPTO " + " WHERE " +
        " ACU.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
        " ACU.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
        " ACU.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " ACU.MES = " + FNSQLFMT(GLO.MES) + " AND " +
        " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
        " ACU.CONCEPTO NOT IN (SELECT CONCEPTO FROM CVR WHERE VARIABLE_ LIKE " +
        FNSQLFMT("%ESPECIE%") + ")";
    if (debugging()) debug(" **FILTRO BUSCAR_ACU " + FILTRADOOTRO);
    rt::OpenedHere wdum(WDUM);
    const bool ok = WDUM.send_sql(FILTRADOOTRO);
    if (!ERROR_SQL(ok) && WDUM.next()) {
        DEVENGADOSMES = rt::to_number(WDUM.C1.clip());
        DEDUCCLEYMES = rt::to_number(WDUM.C2.clip());
        DEDUCCIONMES = rt::to_number(WDUM.C3.clip()) - DEDUCCLEYMES;
    } else if (ok && read_failed()) {
        ERROR_SQL(false);
    }
    // The other deductions count grossed up by the minimum-deduction share.
    if (DEVENGADOSMES > 0) {
        if (GLO.W_DSCTO_MIN > 0) {
            DEVENGADOSSUM = (DEVENGADOSMES - DEDUCCLEYMES) - DEDUCCIONMES / (GLO.W_DSCTO_MIN / 100);
        } else {
            DEVENGADOSSUM = DEVENGADOSMES - DEDUCCLEYMES - DEDUCCIONMES;
        }
    }
    GLO.W_T_DEV = DEVENGADOSSUM;
    if (debugging())
        debug(" LOC:DEVENGADOSSUM " + rt::num_text(DEVENGADOSSUM) + " LOC:DEVENGADOSMES " +
              rt::num_text(DEVENGADOSMES) + " LOC:DEDUCCLEYMES " + rt::num_text(DEDUCCLEYMES) +
              " LOC:DEDUCCIONMES " + rt::num_text(DEDUCCIONMES) + " glo:W_DSCTO_MIN " +
              rt::num_text(GLO.W_DSCTO_MIN) + " glo:W_T_DEV " + rt::num_text(GLO.W_T_DEV));
}

}  // namespace payroll_run
