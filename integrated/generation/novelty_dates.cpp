// The dates of the income, retirement, permanent salary variation and work-centre change
// of the month written into the lines that report them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string upper_clip_novelty_dates(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

}  // namespace

std::string line_date(rt::Date d, long day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", rt::year_of(d), rt::month_of(d),
                  day != 0 ? day : rt::day_of(d));
    return text;
}

void Wingenmua17::CARGAR_NVS_IRVC() {
    QLNVS.free();
    QLNVS_OF_EMPLOYEE.clear();
    const std::string ING = PSS.NOVED_ING.clip(), RET = PSS.NOVED_RET.clip(),
                      VSP = PSS.NOVED_VSP.clip(), CTR = PSS.NOVED_CTR.clip();
    const std::string codes =
        FNSQLFMT(ING) + "," + FNSQLFMT(RET) + "," + FNSQLFMT(VSP) + "," + FNSQLFMT(CTR);
    const std::string period = " WHERE  NVS.ANO = " + FNSQLFMT(VAR.ANO_A) + " AND " +
                               " NVS.MES = " + FNSQLFMT(VAR.MES_M) + " AND ";
    // The filters on NVS: the reliquidation's employee through EMP.
    const std::string employees = " NVS.EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ";
    std::string branch_and_self;
    if (SUCMARCADAS == 1) branch_and_self += " AND  NVS.SUCURSAL IN (" + rt::clip(LISTA) + ")";
    if (!GLO.FILTRO_SELF.blank()) {
        branch_and_self += " AND " + employees + " WHERE " + GLO.FILTRO_SELF.clip() + ")";
    }
    std::string reliquidation;
    if (rt::to_long(INDRELIQUIDA.clip()) == 1) {
        reliquidation = " AND " + employees + " WHERE EMPLEADO = " + FNSQLFMT(EMPLEADORLQ) + ")";
    }
    std::string department_and_class;
    if (!P.Fc025_Cod_DP_DI.blank() && upper_clip_novelty_dates(P.Fc025_Mnj_Contrat) == "S") {
        department_and_class +=
            " AND " + employees + " WHERE DPTO <> " + FNSQLFMT(P.Fc025_Cod_DP_DI) + ")";
    }
    if (rt::to_long(CLASIFICADO.clip()) == 1) department_and_class += classified("NVS", employees);
    const std::string W = period + " NVS.SERVICIO IN (" + rt::clip(SERSF) + ") AND " +
                          " NVS.COD_NOVEDAD IN (" + codes + ")" + branch_and_self + reliquidation +
                          department_and_class;

    const auto load = [&] {
        // Read as the loop goes: the loop writes nothing.
        if (!NVS.send_sql_streaming(SQL)) {
            ERROR_SQL();
            return;
        }
        while (NVS.next()) {
            const std::string code = NVS.COD_NOVEDAD.clip();
            // Salary variations and work-centre changes only of the run's calendar.
            if ((code == VSP || code == CTR) && NVS.CNSCAT != VAR.CNSCAT) continue;
            QLNVS.buffer = QlvstEntry{};
            QLNVS.buffer.NVS = NVS.snapshot();
            QLNVS.buffer.FI = line_date(NVS.F_INI);
            QLNVS.buffer.FECHA = NVS.F_INI.day_number();
            QLNVS.add();
            QLNVS_OF_EMPLOYEE[upper_clip_novelty_dates(NVS.EMPLEADO)].push_back(QLNVS.records());
            debug(" CARGAR_NVS_IRVC EMPLEADO " + NVS.EMPLEADO.clip() + " CNSNVS " +
                  std::to_string(NVS.CNSNVS) + " COD_NOVEDAD " + code + " FI " +
                  QLNVS.buffer.FI.str() + " CNSCAT " + std::to_string(NVS.CNSCAT));
        }
        if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    };
    SQL = "SELECT * FROM NVS " + W;
    trace(" CARGAR_NVS_IRVC NOVEDADES PERIODO " + VAR.ANO_A.str() + VAR.MES_M.str() + " FILTRADO " +
          SQL);
    load();
    // The employees without such a novelty under a health service: any other service.
    SQL = "SELECT * FROM NVS " + period + " NVS.SERVICIO NOT IN (" + rt::clip(SERSF) + ") AND " +
          " NVS.COD_NOVEDAD IN (" + codes + ")" + branch_and_self + reliquidation + " AND " +
          "NVS.EMPLEADO NOT IN (SELECT EMPLEADO FROM NVS " + W + ")" + department_and_class;
    debug(" CARGAR_NVS_IRVC NOVEDADES ADICIONAL PERIODO " + VAR.ANO_A.str() + VAR.MES_M.str() +
          " FILTRADO " + SQL);
    load();
}

void Wingenmua17::LLENAR_FECHAS() {
    rt::OpenedHere mua(MUA), nvs(NVS);
    CARGAR_NVS_IRVC();
    if (QLNVS.records() == 0) return;
    SQL = " SELECT * FROM MUA  WHERE  MUA.PER_APO = " +
          FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) + " AND " +
          " MUA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT) + " AND (" + " MUA.ING = " + FNSQLFMT("X") +
          " OR MUA.RET = " + FNSQLFMT("X") + " OR MUA.VSP = " + FNSQLFMT("X") + " OR " +
          " MUA.VCT = " + FNSQLFMT("X") + " OR MUA.RET = " + FNSQLFMT("P") + ")";
    SQL += run_filters("MUA");
    debug(" LLENAR_FECHAS " + SQL);
    // The statement's order taken as keys alone, each line then read back by its key a
    // batch at a time: the pass writes the lines it reads.
    if (!MUA.send_sql_streaming(SQL)) {
        ERROR_SQL();
        return;
    }
    std::vector<std::int32_t> keys;
    // A read that fails part-way is reported; the lines before it are dated.
    while (MUA.next()) keys.push_back(MUA.CNSMUA);
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    RowsByKey lines(MUA, "CNSMUA", std::move(keys));
    const std::string debug_employee = upper_clip_novelty_dates(P.Tosk4_GenMUADebugE);
    long pass = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!WEB) {
            event_pass(pass);
            ++AVANCE;
        }
        if (!lines.load(i)) {
            trace(" LLENAR_FECHAS " + rt::error_text() + " GET MUA:CNSMUA " +
                  std::to_string(lines.key(i)) + " " + rt::driver_message());
            rt::count_failure();
            continue;
        }
        if (!debug_employee.empty())
            DEBUG = upper_clip_novelty_dates(MUA.EMPLEADO) == debug_employee ? 1 : 0;
        const std::string type = MUA.COD_TIPO.clip();
        if (type == "56" || type == "55") continue;
        VAR.DESCRIP = "Llenando fechas Empleado " + MUA.EMPLEADO.str();
        redisplay();
        const std::string code = upper_clip_novelty_dates(MUA.EMPLEADO);
        if (!find_selected(code)) {
            continue;
        }
        BUSCAR_NOVEDADES();
        MUA.IBC_OTROPAR = MUA.IBC_CCF;
        put_line("LLENAR_FECHAS");
        debug(" 1. MODIFICANDO MUA PUT SALUD MUA:EMPLEADO " + MUA.EMPLEADO.clip() +
              " FECHA_INGRESO " + MUA.FECHA_INGRESO.clip() + " FECHA_RETIRO " +
              MUA.FECHA_RETIRO.clip() + " FECHA_VSP " + MUA.FECHA_VSP.clip() + " FINI_VCT " +
              MUA.FINI_VCT.clip());
    }
}

void Wingenmua17::BUSCAR_NOVEDADES() {
    const std::string ING = PSS.NOVED_ING.clip(), RET = PSS.NOVED_RET.clip(),
                      VSP = PSS.NOVED_VSP.clip(), CTR = PSS.NOVED_CTR.clip();
    const std::string employee = QEMP.buffer.EMPLEADO.clip();
    // Only the employee's own novelties, in the queue's order (both codes upper-cased, as
    // the QEMP key is); the queue and NVS are left at the queue's last entry, as a pass
    // over every entry leaves them.
    static const std::vector<long> none;
    const auto own = QLNVS_OF_EMPLOYEE.find(employee);
    const std::vector<long>& positions = own == QLNVS_OF_EMPLOYEE.end() ? none : own->second;
    const auto leave_at_last = [this] {
        if (QLNVS.get(QLNVS.records())) NVS.restore(QLNVS.buffer.NVS);
    };
    for (const long i : positions) {
        if (!QLNVS.get(i)) continue;
        NVS.restore(QLNVS.buffer.NVS);
        const std::string code = NVS.COD_NOVEDAD.clip();
        const std::string date = QLNVS.buffer.FI.clip();
        if (code == ING) {
            if (MUA.ING.clip() == "X") MUA.FECHA_INGRESO = date;
        } else if (code == RET) {
            if (MUA.RET.clip() == "X") MUA.FECHA_RETIRO = date;
        } else if (code == VSP) {
            if (MUA.VSP.clip() == "X") MUA.FECHA_VSP = date;
        } else if (code == CTR) {
            // The change runs to the 30th of its month.
            MUA.FINI_VCT = date;
            MUA.FFIN_VCT = line_date(NVS.F_INI, 30);
        }
    }
    leave_at_last();
}

}  // namespace TOSK4
