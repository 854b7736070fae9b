// The vacation days the employee was already paid, from his vacation records, counted as
// the concept's settings say, so that the vacation policies settle only what is owed.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace {

std::string up_vacation_paid(std::string_view s) {
    return rt::upper(rt::clip(s));
}

struct Veaultpag {
    std::string PROCENVAC, SOLOPRDCOM, TIPOVAC, CTROLANO;
    bool DEBUG = false;
    double D_V = 0;
    double NV = 0;
    rt::Date F_CAUSACION;

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }
    std::string setting(std::string_view name) const {
        return up_vacation_paid(
            rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", name), 5));
    }

    // Whether the record in VAC's buffer counts.
    bool counts() const {
        const bool special = SOLOPRDCOM == "ESP" || SOLOPRDCOM == "ESP2";
        const bool extra = TIPOVAC == "E" || TIPOVAC == "F";
        if (VAC.F_SAL_P < EMP.F_ANTIGUEDAD) return false;
        if (!special && !extra) {
            const double state = rt::to_number(VAC.ESTADO.str());
            const bool low = TIPOVAC == "X" ? state < 1 : state <= 1;
            if (low && (VAC.F_SAL_R || !VAC.F_ID)) return false;
        }
        if (VAC.F_SAL_P < (TIPOVAC == "F" ? EMP.F_ANTIGUEDAD : F_CAUSACION)) return false;
        if (TIPOVAC == "N" && !VAC.INDIAD.blank()) return false;
        if (extra && VAC.INDIAD.blank()) return false;
        if (!VAC.NROCONTRATO.blank() && !EMP.NROCONTRATO.blank() &&
            up_vacation_paid(VAC.NROCONTRATO.str()) != up_vacation_paid(EMP.NROCONTRATO.str())) {
            trace("   EMPLEADO " + EMP.EMPLEADO.clip() +
                  " rESTRINGUIDO POR NRO CONTRATO vac:nrocontrato " + VAC.NROCONTRATO.clip() +
                  " VAC:ANO " + rt::num_text(VAC.ANO) + " EMP:NROCONTRATO " +
                  EMP.NROCONTRATO.clip());
            return false;
        }
        const std::string state = up_vacation_paid(VAC.ESTADO.str());
        if (state == "3") return true;
        if (state == "2") return PROCENVAC == "S" || PROCENVAC == "V";
        if (state == "1") return TIPOVAC == "X";
        if (state.empty()) return special || extra || VAC.DIAS_VAC > 0;
        return false;
    }

    // The days of a counted record: an ordinary record took its own business days
    // (DIAS_VAC, as the office imports them; DIAS_T when a record carries only those), a
    // record of additional days (its mark, or the additional-days variants) its DIAS_T.
    double days() {
        const std::string state = up_vacation_paid(VAC.ESTADO.str());
        const bool additional = TIPOVAC == "E" || TIPOVAC == "F" || !VAC.INDIAD.blank();
        double D = !additional && VAC.DIAS_VAC > 0 ? VAC.DIAS_VAC : VAC.DIAS_T;
        if (TIPOVAC == "E") {
            if (VAC.DIAS_P <= 0 && VAC.DIAS_T > 0) VAC.DIAS_P = VAC.DIAS_T;
            D = VAC.DIAS_P - VAC.DIAS_T;
            if (D <= 0) D = 0;
        } else if (TIPOVAC == "F") {
            D = VAC.DIAS_T;
        } else {
            if (D <= 0 && VAC.DIAS_P > 0 && state == "2") D = CNM.DIAS_VAC;
            if (TIPOVAC == "X" && state == "1" && VAC.DIAS_VAC > 0) D = VAC.DIAS_VAC;
        }
        if (SOLOPRDCOM == "S") {
            if (VAC.DIAS_P > 0 && VAC.DIAS_T > 0) D = CNM.DIAS_VAC;
        } else if (SOLOPRDCOM == "ESP" || SOLOPRDCOM == "ESP2") {
            const bool earlier =
                !CTROLANO.empty() && rt::compare_text(rt::num_text(VAC.ANO), CTROLANO) < 0;
            const bool taken = SOLOPRDCOM == "ESP2" || VAC.DIAS_T > 0;
            if (earlier && VAC.DIAS_P > 0 && taken) D = CNM.DIAS_VAC;
        }
        const bool keep = TIPOVAC == "E" || (TIPOVAC == "X" && state == "1");
        // Days past those programmed count as the year's; none programmed, its own.
        const double programmed = VAC.DIAS_P > 0 || additional ? VAC.DIAS_P : D;
        if (D > programmed && !keep) D = CNM.DIAS_VAC;
        return D;
    }

    std::int32_t run() {
        PROCENVAC = setting("Ldf:ProcEnVac");
        if (PROCENVAC.empty()) PROCENVAC = "S";
        DEBUG = rt::to_number(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:Debug")) != 0;
        SOLOPRDCOM = setting("Ldf:Soloprdcom");
        TIPOVAC = setting("Ldf:TipoVac");
        CTROLANO =
            rt::clip(rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:CtrolAno"), 5));
        // The day before the first anniversary of the seniority date.
        const rt::Date s = EMP.F_ANTIGUEDAD;
        F_CAUSACION = rt::make_date(rt::month_of(s), rt::day_of(s), rt::year_of(s) + 1) - 1;
        trace(" --------------INICIA VEAULTPAG--------------------");
        std::string sql = " SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO);
        if (TIPOVAC == "N") sql += std::string(" AND ") + " VAC.INDIAD = " + FNSQLFMT(" ");
        if (TIPOVAC == "E" || TIPOVAC == "F")
            sql += std::string(" AND ") + " VAC.INDIAD <> " + FNSQLFMT(" ");
        sql += " ORDER BY VAC.ANO,VAC.CNS,VAC.ESTADO";
        trace("FILTRADO VAC " + sql);
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " VAC " + rt::driver_message());
            return 0;
        }
        while (VAC.next()) {
            if (!counts()) continue;
            const double D = days();
            D_V += D;
            NV += 1;
            trace("   Para VAC:ANO " + rt::num_text(VAC.ANO) + " VAC:CNS " + rt::num_text(VAC.CNS) +
                  " Dias Pagados TOTALES QUE VAN " + rt::num_text(D_V) +
                  " DIAS PAGADO ESTE PERIODO D$ " + rt::num_text(D));
        }
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::stop(rt::num_text(rt::error_code()) + " VAC " + rt::driver_message());
        }
        trace("     ");
        trace(" Dias Pagados TOTALES " + rt::num_text(D_V) +
              " Rutina de UltPago - Variable Ldf:ProcEnVac " + PROCENVAC);
        trace(" --------------FINALIZA VEAULTPAG--------------------");
        return static_cast<std::int32_t>(rt::to_whole(D_V));
    }
};

}  // namespace

std::int32_t VEAULTPAG() {
    return Veaultpag{}.run();
}
