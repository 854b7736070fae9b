// The vacation bonus paid vacation record by vacation record: each period still pending at
// the retirement date counts its pending days, valued at the average day salary of that
// record, with a bonus by "Ldf:Tp_Prim" or by the seniority table.
#include <cstdint>
#include <string>
#include <vector>

#include "common/commercial_dates.h"
#include "common/seniority.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/benefits/vacation_bonus/ldf16.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace vacation_bonus {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string day(rt::Date d) {
    return rt::format_date(d, "@D6");
}

struct Diavacr {
    explicit Diavacr(Ldf16& policy) : p(policy) {}
    Ldf16& p;
    Grptbd& TBD = p.TBD;
    rt::Date F_RETIRO, FECHA_S;
    std::int32_t DIAS_P = 0;
    double PROMDIA = 0;
    double pending = 0;  // the record's programmed days less those taken
    std::string INCDIAFINI;

    // The average day salary of the record, its window ending on the retirement date or,
    // with "Ldf:SLrPrima" "A", on the record's own programmed date.
    void SALARIO() {
        const rt::Date end = up(TBD.SLRPRIMA.str()) == "A" ? VAC.F_SAL_P : F_RETIRO;
        ::SALARIO(TBD.TIPCLD.str(), end, TBD.DIAS_SAL_PRO, p.DiaAus, TBD.DEBUG, 1);
        PROMDIA = p.LDV.SAL_PRO_CPT;
        if (p.debugging()) p.debug(" Promedio Dia " + num(PROMDIA));
    }

    // A stretch of the period in progress counts in proportion only with "Ldf:Porcion".
    bool PORCION() const { return up(TBD.PORCION.str()) == "S" && DIAS_P > 0; }

    // The bonus of the seniority table's bracket for the record's date.
    void CTL_PRIM() {
        if (TBD.DIAS_ANTG <= 0) TBD.DIAS_ANTG = 365;
        if (O_TBANTG(VAC.F_SAL_P, EMP.F_ANTIGUEDAD, settlement::to_long(TBD.DIAS_ANTG)) == 0)
            return;
        const std::string kind = up(TAG.TP_PRIM.str());
        const double amount = TAG.VAR_ANTG_01;
        if (kind == "V") {
            p.w_Horas += pending;
            p.w_Valor += amount;
        } else if (kind == "P") {
            p.w_Horas += pending;
            p.w_Valor += amount / 100 * PROMDIA * TNM.DIAS_P;
        } else if (kind == "D") {
            if (PORCION()) {
                const double share = p.divided(amount * DIAS_P, p.DiaAno, "dias del ano");
                p.w_Valor += PROMDIA * share;
                p.w_Horas += share;
            } else {
                p.w_Valor += PROMDIA * amount;
                p.w_Horas += amount;
            }
        }
        if (p.debugging())
            p.debug(" loc:PromDia " + num(PROMDIA) + " Dias " + num(amount) + " valor " +
                    num(p.w_Valor) + " horas " + num(p.w_Horas) + " Tabla Antiguedad " +
                    GLO.CLASE_ANTG.str() + " " + day(EMP.F_ANTIGUEDAD) + " " + day(VAC.F_SAL_P) +
                    " loc:dias_p " + num(DIAS_P) + " DiaAno$ " + num(p.DiaAno));
    }

    void PAG_PRIMA() {
        const std::string kind = up(TBD.TP_PRIM.str());
        if (kind == "D") {
            p.w_Horas += pending;
            p.w_Valor += pending * PROMDIA;
        } else if (kind == "V") {
            p.w_Horas += pending;
            p.w_Valor += TBD.PRIM_VAC * PROMDIA;
        } else if (!TBD.TBL_ANTG.blank()) {
            // The table's class for the lookup only.
            const std::string saved = GLO.CLASE_ANTG.str();
            GLO.CLASE_ANTG = TBD.TBL_ANTG.str();
            CTL_PRIM();
            GLO.CLASE_ANTG = saved;
        }
        if (p.debugging())
            p.debug(" FIN pag_priman Prima " + num(TBD.PRIM_VAC) + " Saldo " + num(pending) +
                    " dias prima " + num(p.w_Horas) + " valor " + num(p.w_Valor));
    }

    // The programmed date moved later by the absences, in the buffer only.
    void move_by_absences() {
        const std::string moved = up(TBD.FCHPRGAFECTADA.str());
        if (!moved.empty() && moved != "N") return;
        const std::string applied = up(TBD.APLICAAU.str());
        double days = 0;
        if (applied == "A") days = p.diasAuUlta;
        if (applied == "T") days = p.DIAAUS;
        VAC.F_SAL_P = VAC.F_SAL_P + static_cast<std::int32_t>(rt::to_whole(days));
    }

    // False when the record does not count.
    bool take_record() {
        if (up(TBD.ANTICIPOS.str()) != "S" && rt::year_of(VAC.F_SAL_P) > rt::year_of(F_RETIRO))
            return false;
        if (VAC.F_SAL_P > F_RETIRO) {
            // The period in progress: the stretch since the previous record's date.
            if (up(TBD.PORCION.str()) != "S") return false;
            if (FECHA_S.day_number() <= 0) FECHA_S = EMP.F_ANTIGUEDAD;
            DIAS_P = rt::clip(TBD.TIPCLD.str()) == "C"
                         ? commercial_days_between(F_RETIRO, FECHA_S, false)
                         : F_RETIRO - FECHA_S;
            if (up(INCDIAFINI) == "S") DIAS_P += 1;
            FECHA_S = VAC.F_SAL_P;
            if (DIAS_P < TBD.DIAS_MINIMOS) return false;
        } else {
            FECHA_S = VAC.F_SAL_P;
            if (rt::year_of(FECHA_S) < rt::year_of(EMP.F_ANTIGUEDAD)) return false;
        }
        pending = VAC.DIAS_P - VAC.DIAS_T;
        // Nothing pending above the limit of the balance.
        return !(TBD.TOPESALDO >= pending);
    }

    void run() {
        F_RETIRO = LQE.F_RETIRO;
        if (up(VLD.F_RET_INCL.str()) == "S") F_RETIRO = F_RETIRO - 1;
        INCDIAFINI = settlement::variable("Ldf:IncDiaFIni", 1);
        const std::string FILTRADO =
            " SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " ORDER BY VAC.ANO,VAC.CNS";
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(FILTRADO)) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return;
        }
        // The records first: the average of each may read the vacations itself.
        std::vector<rt::RecordSnapshot> records;
        while (VAC.next()) records.push_back(VAC.snapshot());
        for (const rt::RecordSnapshot& r : records) {
            VAC.restore(r);
            move_by_absences();
            if (take_record()) {
                SALARIO();
                PAG_PRIMA();
            }
            DIAS_P = 0;
        }
        p.Dias_Porc = p.w_Horas;
        p.w_Horas = 0;
    }
};

}  // namespace

void DIAVACR(Ldf16& p) {
    Diavacr(p).run();
}

}  // namespace vacation_bonus
