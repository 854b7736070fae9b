// The worksheet row of an average: one row of kind "PROM" per employee, payroll period and
// concept, with the employee's data and the pieces the average was made of (groupings,
// sums, days, window dates, the average itself), so that the payroll office can see how it
// was reached. A second average of the same concept in the same run updates the row.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/average/promsal.h"
#include "common/average/worksheet_rows.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/field_pairs.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}

// The fields of the row that are not the employee's, even where EMP has one of that name.
const std::set<std::string>& own_fields() {
    static const std::set<std::string> names = {
        "CNSMEFT",     "TIPO_NOM",    "CLASE_NOM", "ANO",          "MES",          "PERIODO",
        "EMPLEADO",    "TIPO",        "CONCEPTO",  "VALOR",        "TIPO_RET",     "PROCEDIMIENTO",
        "PORCENTAJE",  "USUARIO",     "CNSHSL",    "FCH_MDF_DATE", "FCH_MDF_TIME", "COMPANIA",
        "FINGRVAC",    "AGRUP_HRS",   "BASE_HRS",  "BASE_LEG",     "F_LIQ",        "AGRUP_ORD",
        "BASE_ORD",    "AGRUP_SBR",   "BASE_SBR",  "BASE_BON",     "BASE_DED",     "AGRUP_EXT",
        "BONOS_APLIC", "BASE_RETEXE", "BASE_EXT",  "BASE_SALBON",  "BASE1",        "DEDUCCION",
        "CONVENIO",    "CPTCONVENIO", "CODIGO_CT"};
    return names;
}

}  // namespace

bool Promsal::BUSCAR_MEFT(const std::string& kind) {
    ENCONTROMEFT = 0;
    // The statement, made when it is traced or sent (nothing reads it after this step).
    const auto statement = [&] {
        SQL = " SELECT * FROM MEFT  WHERE  MEFT.TIPO = " + FNSQLFMT("PROM") + " AND " +
              " MEFT.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) + " AND " +
              " MEFT.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " +
              " MEFT.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " MEFT.MES = " + FNSQLFMT(GLO.MES) +
              " AND " + " MEFT.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
              " MEFT.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
              " MEFT.TIPO_RET = " + FNSQLFMT(kind) + " AND " +
              " MEFT.CONCEPTO = " + FNSQLFMT(TBC.CONCEPTO) + " ORDER BY MEFT.CNSMEFT";
        return SQL;
    };
    if (debugging()) debug(" BUSCAR_MEFT " + statement());
    // Within a computation that keeps its period's worksheet rows, they answer.
    const std::optional<bool> kept = worksheet_rows::last_row(
        {"PROM", EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.ANO.str(), GLO.MES.str(),
         GLO.PRD.str(), EMP.EMPLEADO.str(), kind, TBC.CONCEPTO.str()});
    if (kept) {
        ENCONTROMEFT = *kept ? 1 : 0;
    } else if (!MEFT.send_sql(statement())) {
        trace_line(" ERROR FILTRADO MEFT FILTRADO " + SQL + " ERROR " + rt::error_text() + " " +
                   rt::driver_message());
        return false;
    } else {
        while (MEFT.next()) ENCONTROMEFT = 1;
    }
    if (debugging()) debug(" FIN BUSCAR_MEFT ENCONTROMEFT# " + std::to_string(ENCONTROMEFT));
    return ENCONTROMEFT == 1;
}

void Promsal::piezas_meft() {
    MEFT.AGRUP_HRS = AGRUP_BSV.clip();
    MEFT.BASE_HRS = BASE_BSV;
    MEFT.BASE_LEG = DIAS_BSV;
    MEFT.F_LIQ = f_ini_bsv;
    MEFT.FINGRVAC = f_fin_bsv;
    MEFT.AGRUP_ORD = AGRUP_ACU.clip();
    MEFT.BASE_ORD = vlr_acu_detalle;
    MEFT.AGRUP_SBR = AGRUP_HRS_ACU.clip();
    MEFT.BASE_SBR = hrs_acu_detalle;
    MEFT.BASE_BON = promedio_dia;
    MEFT.BASE_DED = dias_hsl_chg;
    MEFT.AGRUP_EXT = PRS.EXT_AGRUP.clip();
    MEFT.BONOS_APLIC = BONOS_APLIC;
    MEFT.BASE_RETEXE = DIAS_EXT;
    MEFT.BASE_EXT = PRS.VLRSUB;
    MEFT.BASE_SALBON = PRS.DIASAUSE;
    MEFT.BASE1 = rt::clip(PROMEDIO.str()) == "PROMEDIO DE SALARIOS" ? SAL_BAS_MES : 0;
    MEFT.DEDUCCION = PROMEDIOFIN;
    MEFT.CONVENIO = TIPO_SALARIO.clip();
    MEFT.CPTCONVENIO =
        rt::clip(PROMEDIO.str()).empty() ? std::string(PROMEDIO_ACU.clip()) : PROMEDIO.clip();
    MEFT.CODIGO_CT = CODIGO_CT.clip();
}

void Promsal::CREAR_MEFT() {
    // 1-2. The kind of average by the concept's policies; the last that applies wins.
    std::string kind;
    if (!rt::clip(TBC.POL_PERIOD.str()).empty()) kind = "PERIODICA";
    if (!rt::clip(TBC.POL_DEF.str()).empty()) kind = "DEFINITIVA";
    if (!rt::clip(TBC.POL_CONSOL.str()).empty()) kind = "CONSOLIDADO";
    if (debugging())
        debug(" CREAR_MEFT CONCEPTO " + TBC.CONCEPTO.clip() + " TBC:Pol_period " +
              TBC.POL_PERIOD.clip() + " TBC:POL_DEF " + TBC.POL_DEF.clip() + " TBC:POL_CONSOL " +
              TBC.POL_CONSOL.clip() + " LOC:PROMEDIOFIN " + num(PROMEDIOFIN));
    if (kind.empty()) return;
    rt::OpenedHere open(MEFT);
    MEFT.TIPO_RET = kind;  // clipped to the field: "CONSOLIDAD"
    const std::string stored = MEFT.TIPO_RET.clip();
    if (BUSCAR_MEFT(stored)) {
        piezas_meft();
        // Held with a settlement header's lines while they wait.
        if (put_settlement_row(MEFT)) {
            worksheet_rows::note_written();
            if (debugging()) debug(" PUT MEFT EMPLEADO " + EMP.EMPLEADO.clip());
        } else {
            trace_line(" ERROR PUT MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " ERROR " +
                       rt::error_text() + " - MEFT - " + std::to_string(rt::error_code()));
        }
        return;
    }
    MEFT.clear();
    // The employee's fields of the same name, paired by position once per thread: the
    // declarations never change.
    thread_local const auto pairs = rt::same_named_fields(
        MEFT, EMP, [](const std::string& name) { return own_fields().count(name) != 0; });
    rt::copy_paired_fields(MEFT, EMP, pairs);
    MEFT.TIPO = "PROM";
    MEFT.TIPO_RET = stored;
    MEFT.TIPO_NOM = EMP.TIPO_NOM.clip();
    MEFT.CLASE_NOM = EMP.CLASE_NOM.clip();
    MEFT.ANO = GLO.ANO.clip();
    MEFT.MES = GLO.MES.clip();
    MEFT.PERIODO = GLO.PRD.clip();
    MEFT.EMPLEADO = EMP.EMPLEADO.clip();
    MEFT.CONCEPTO = TBC.CONCEPTO.clip();
    MEFT.PROCEDIMIENTO = EMP.PROCEDIMTO.clip();
    MEFT.PORCENTAJE = EMP.PORC_RFTE;
    MEFT.USUARIO = WEP.USUARIO.clip();
    MEFT.CNSHSL = EMP.CNSHSL;
    MEFT.FCH_MDF_DATE = rt::today();
    MEFT.FCH_MDF_TIME = rt::clock_now();
    MEFT.COMPANIA = GLO.CIAUSR.clip();
    piezas_meft();
    // Held with the payroll's movement while its rows wait (add_worksheet_row).
    if (add_worksheet_row()) {
        worksheet_rows::note_written();
        if (debugging()) debug(" ADD MEFT EMPLEADO " + EMP.EMPLEADO.clip());
    } else {
        trace_line(" ERROR ADD MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " ERROR " +
                   rt::error_text() + " - MEFT - " + std::to_string(rt::error_code()));
    }
}

}  // namespace salary_average
