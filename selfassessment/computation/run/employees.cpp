// Which employees a self-assessment run processes, and for each administrator, branch and
// service of the selection, which affiliations and novelties lead to a record.
#include <string>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/run/run.h"
#include "selfassessment/qirna.h"

namespace selfassessment_run {

namespace {

std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

std::string Run::filter_condition(std::string_view column) const {
    if (!filtered()) return {};
    return " AND " + std::string(column) + " IN (SELECT EMP.EMPLEADO FROM EMP WHERE (" +
           rt::clip(GLO.FILTRADO.str()) + "))";
}

std::string Run::department_condition(std::string_view column) const {
    if (COD_DP_DI.empty() || up(MNJ_CONTRAT) != "S") return {};
    if (column == "EMP.EMPLEADO") return " AND EMP.DPTO <> " + FNSQLFMT(COD_DP_DI);
    return " AND " + std::string(column) + " IN (SELECT EMP.EMPLEADO FROM EMP WHERE EMP.DPTO <> " +
           FNSQLFMT(COD_DP_DI) + ")";
}

std::string Run::entry_only_condition(std::string_view column) const {
    if (rt::clip(CAT.TIPO_PLANILLA.str()) != "A") return {};
    return " AND " + std::string(column) +
           " IN (SELECT N.EMPLEADO FROM NVS N WHERE N.ANO = " + FNSQLFMT(GLO.ANO.str()) +
           " AND N.MES = " + FNSQLFMT(GLO.MES.str()) +
           " AND N.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_ING.str()) + ")";
}

void Run::CARGARQEMP() {
    trace(" inicia CARGARQEMP GLO:FILTRADO " + rt::clip(GLO.FILTRADO.str()) + " loc:debugemp " +
          DEBUGEMP);
    WEP.QEMP.free();
    queued.clear();
    if (!filtered()) return;
    GLO.FILTRADO = field_names_as_columns(GLO.FILTRADO.str());
    rt::OpenedHere emp(EMP);
    FILTRADO = "SELECT * FROM EMP WHERE (" + rt::clip(GLO.FILTRADO.str()) + ")" +
               department_condition("EMP.EMPLEADO") + entry_only_condition("EMP.EMPLEADO") +
               " ORDER BY EMP.ESTADO DESC, EMP.APELLIDO, EMP.EMPLEADO";
    trace(" FITLRO EMP " + FILTRADO);
    if (ERROR_SQL(EMP.send_sql(FILTRADO))) return;
    const rt::Date control = CAT.F_FIN - LIMITE_RETIRO;
    while (EMP.next()) {
        yield();
        debug_employee(EMP.EMPLEADO.str());
        const bool taken = EMP.F_RETIRO.day_number() == 0
                               ? rt::clip(EMP.ESTADO.str()) != "R"
                               : EMP.F_RETIRO.day_number() >= control.day_number();
        if (taken) queue_employee(EMP.EMPLEADO.str());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
    const auto& periods = QIRNA::MOD.QPRD;
    for (long i = 1; i <= periods.records(); ++i) {
        const QIRNA::QprdEntry p = periods.entries()[static_cast<std::size_t>(i - 1)];
        NOVEPORPRD(p.ANO.str(), p.MES.str(), i == 1);
    }
}

void Run::NOVEPORPRD(const std::string& year, const std::string& month, bool run_month) {
    rt::OpenedHere nvs(NVS);
    FILTRADO = "SELECT * FROM NVS WHERE NVS.ANO = " + FNSQLFMT(year) +
               " AND NVS.MES = " + FNSQLFMT(month) +
               " AND (NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_ING.str()) +
               " OR NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_RET.str()) + ")";
    if (run_month && rt::clip(CTROLFNVS) == "S") {
        FILTRADO += " AND NVS.F_INI >= " + date_literal(CAT.F_INI, FORMATFECHA) +
                    " AND NVS.F_INI <= " + date_literal(CAT.F_FIN, FORMATFECHA);
    }
    if (beneficiary())
        FILTRADO += " AND NVS.EMPLEADO = " + FNSQLFMT(QIRNA::MOD.QLA.buffer.EMPLEADO.str());
    else
        FILTRADO += filter_condition("NVS.EMPLEADO");
    FILTRADO += department_condition("NVS.EMPLEADO") + entry_only_condition("NVS.EMPLEADO");
    debug(" NOVEPORPRD " + FILTRADO);
    if (ERROR_SQL(NVS.send_sql(FILTRADO))) return;
    while (NVS.next()) {
        yield();
        debug_employee(NVS.EMPLEADO.str());
        queue_employee(NVS.EMPLEADO.str());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

void Run::ACTIVOS() {
    ACTIVOSESE = 0;
    rt::OpenedHere ese(ESE);
    FILTRADO = "SELECT * FROM ESE WHERE ESE.EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) +
               " AND ESE.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
               " AND ESE.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str()) + " AND ESE.ESTADO <> " +
               FNSQLFMT("R");
    if (beneficiary())
        FILTRADO += " AND ESE.EMPLEADO = " + FNSQLFMT(QIRNA::MOD.QLA.buffer.EMPLEADO.str());
    FILTRADO += department_condition("ESE.EMPLEADO") + filter_condition("ESE.EMPLEADO") +
                entry_only_condition("ESE.EMPLEADO") + " ORDER BY ESE.EMPLEADO";
    debug(" FILTRO del ESE ACTIVOS: " + FILTRADO);
    if (ERROR_SQL(ESE.send_sql(FILTRADO))) return;
    while (ESE.next()) {
        yield();
        debug_employee(ESE.EMPLEADO.str());
        QIRNA::MOD.TARIFA_PLAI = 0;
        CARGA_ESE_PLANN();
        if (CAT.F_FIN < ESE.F_VIGENCIA) {
            ACTIVOSESE = 1;
            continue;
        }
        if (!queued.empty() && !in_queue(ESE.EMPLEADO.str())) continue;
        EMPLEADO = rt::clip(ESE.EMPLEADO.str());
        ACTIVOSESE = 2;
        ++QIRNA::MOD.run.affiliations;
        CONTINUAACTIVOS();
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

void Run::NOVE_PORPRD() {
    EMPLEADO.clear();
    const auto periods = QIRNA::MOD.QPRD.entries();
    for (const QIRNA::QprdEntry& p : periods) novelties_of(p.ANO.str(), p.MES.str());
    CTLNVSANTG_W = CTLNVSANTG;
}

void Run::novelties_of(const std::string& year, const std::string& month) {
    rt::OpenedHere nvs(NVS), ese(ESE), nps(NPS), emp(EMP);
    const std::string type = rt::clip(CAT.TIPO_PLANILLA.str());
    const std::string entry = FNSQLFMT(PSS.NOVED_ING.str()),
                      retirement = FNSQLFMT(PSS.NOVED_RET.str());
    FILTRADO = "SELECT * FROM NVS WHERE NVS.ANO = " + FNSQLFMT(year) +
               " AND NVS.MES = " + FNSQLFMT(month) + " AND ";
    if (type == "N") {
        FILTRADO += "((NVS.TIPO_PLANILLA = " + FNSQLFMT("N") + " AND NVS.COD_NOVEDAD <> " + entry +
                    " AND NVS.COD_NOVEDAD <> " + retirement + ") OR NVS.COD_NOVEDAD = " + entry +
                    " OR NVS.COD_NOVEDAD = " + retirement + ")";
    } else {
        FILTRADO += "NVS.TIPO_PLANILLA = " + FNSQLFMT(type);
    }
    if (beneficiary())
        FILTRADO += " AND NVS.EMPLEADO = " + FNSQLFMT(QIRNA::MOD.QLA.buffer.EMPLEADO.str());
    FILTRADO += " AND NVS.EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) +
                " AND NVS.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
                " AND NVS.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str()) +
                " ORDER BY NVS.EMPLEADO, NVS.F_INI";
    if (DEBUG) {
        trace("");
        trace(" ***INICIA NOVE_PORPRD en Liquidar " + year + " " + month + " FILTRADO " + FILTRADO);
    }
    if (ERROR_SQL(NVS.send_sql(FILTRADO))) return;
    const std::string entry_code = up(PSS.NOVED_ING.str()),
                      retirement_code = up(PSS.NOVED_RET.str());
    const long run_month = static_cast<long>(rt::to_number(GLO.MES.str()));
    while (NVS.next()) {
        yield();
        debug_employee(NVS.EMPLEADO.str());
        TIPO_COTIZANTE.clear();
        CHOSEN_TIPO.clear();
        CTLNVSANTG_W = CTLNVSANTG;
        TIPO_COTIZANTE = rt::clip(NVS.TIPO_COTIZANTE.str());
        const std::string employee = rt::clip(NVS.EMPLEADO.str());
        if (!queued.empty() && !in_queue(employee)) continue;
        const std::string code = up(NVS.COD_NOVEDAD.str());
        if (static_cast<long>(rt::to_number(NVS.MES.str())) != run_month) {
            if (!beneficiary()) {
                ACTIVOSESE = 2;
                ESE.clear();
                ESE.EMPLEADO = employee;
                ESE.SERVICIO = NVS.SERVICIO.str();
                if (!ESE.get(ESE.ESELLAVE2)) continue;
                if (rt::clip(ESE.ESTADO.str()) == "R")
                    ACTIVOSESE = 0;
                else if (CAT.F_FIN < ESE.F_VIGENCIA)
                    ACTIVOSESE = 1;
                CARGA_ESE_PLANN();
            }
            if (ACTIVOSESE == 0 && code != entry_code && code != retirement_code) continue;
            if (ACTIVOSESE == 1) {
                if (code != retirement_code) {
                    if (NVS.F_INI > CAT.F_FIN) continue;
                } else {
                    if (NVS.F_INI < CAT.F_FIN) continue;
                    CTLNVSANTG_W = "N";
                }
            }
            if (up(CTLNVSANTG_W) == "S") {
                EMP.clear();
                EMP.EMPLEADO = employee;
                if (!EMP.get(EMP.EMPLLAVE)) continue;
                if (CAT.F_FIN < EMP.F_ANTIGUEDAD) continue;
            }
        }
        NPS.clear();
        NPS.SERVICIO = NVS.SERVICIO.str();
        NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.str();
        if (!NPS.get(NPS.NPSLLAVE)) continue;
        ESE.clear();
        ESE.EMPLEADO = employee;
        ESE.SERVICIO = NVS.SERVICIO.str();
        if (!ESE.get(ESE.ESELLAVE2)) continue;
        SALARIO_REP = ESE.SAL_REP;
        CARGA_ESE_PLANN();
        if (up(employee) != up(EMPLEADO)) {
            EMPLEADO = employee;
            TARIFA = ROW_TARIFA;
            CreaAma();
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

}  // namespace selfassessment_run
