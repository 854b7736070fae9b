// The employee's court-ordered garnishments taken from the final settlement: for each active
// garnishment of the concept begun by the retirement, a fixed value or a percentage of the
// monthly salary (both capped by the balance owed) or of what the settlement pays in a
// grouping with an unseizable part kept free; a notification block in the trace and one line
// per garnishment carrying its number. The garnishments are read and never written.
#include <cstdint>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/ebe.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

std::string num_ldf15(double v) {
    return rt::num_text(v);
}

struct Garnishment {
    std::int32_t id = 0;
    std::string form, grouping;
    rt::Date start;
    double value = 0, most = 0, withheld = 0;
};

struct Ldf15 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;
    std::string NPAG, AGRUP_CPT_BA, CONCEPT_GROUPING, MNJNOEMB;
    double VLR_2_READ = 0, VLR_2 = 0, TOPENOEMB = 0, VLR_3 = 0, PORCEXCEMB = 0;
    double W_VALOR = 0, w_Base_V = 0;
    std::int32_t MANUAL = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }

    void run() {
        DEBUG = rt::to_number(settlement::variable("Ldf:debug", 20)) != 0;
        W_VALOR = LQD.VALOR;
        LIQUIDA();
    }

    bool read_garnishments(std::vector<Garnishment>& rows) {
        const std::string sql =
            " SELECT * FROM EBE  WHERE  EBE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
            " EBE.ESTADO = " + FNSQLFMT("A") + " AND " +
            " EBE.CONCEPTO = " + FNSQLFMT(TBC.CONCEPTO) + " ORDER BY EBE.F_INI,EBE.EMBARGO";
        if (debugging()) debug(sql);
        rt::OpenedHere ebe(EBE);
        const auto failed = [] {
            rt::stop(num_ldf15(rt::error_code()) + " " + rt::driver_message());
            return false;
        };
        if (!EBE.send_sql(sql)) return failed();
        while (EBE.next()) {
            rows.push_back({EBE.CNSEBE, EBE.FORMA_D.str(), EBE.AGR_DVG.str(), EBE.F_INI, EBE.VALOR,
                            EBE.SLD_MXM, EBE.PAG_ACM});
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return failed();
        return true;
    }

    void LIQUIDA() {
        NPAG = settlement::variable_clipped("Ldf:Npag", 4);
        if (NPAG == "S") return;
        MANUAL = 0;
        if (settlement::hand_entered_line_governs()) {
            MANUAL = 1;
            return;
        }
        CONCEPT_GROUPING = rt::clip(
            rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "Ag", "Ag", "Ldf:Agrup_Cpt_BA", 1), 4));
        VLR_2_READ = settlement::variable_number("Ldf:Vlr_2");
        if (debugging()) debug(" Valor No Embargable " + num_ldf15(VLR_2_READ));
        std::vector<Garnishment> rows;
        if (!read_garnishments(rows)) return;
        for (const Garnishment& g : rows) garnishment(g);
    }

    void garnishment(const Garnishment& g) {
        // The retirement date as counted: the header's is a day on when the retirement day
        // is worked.
        const rt::Date retired =
            rt::clip(VLD.F_RET_INCL.str()) == "S" ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
        if (g.start > retired) return;
        // Each garnishment starts from the concept's own settings, not from the one before.
        AGRUP_CPT_BA = CONCEPT_GROUPING;
        VLR_2 = VLR_2_READ;
        VLR_3 = 0;
        PORCEXCEMB = 0;
        TOPENOEMB = 0;
        W_VALOR = 0;
        const std::string form = rt::clip(g.form);
        if (debugging())
            debug(" Embargo " + num_ldf15(g.id) + " F_INI " + rt::format_date(g.start, "@D6") +
                  " FORMA_D " + form + " VALOR " + num_ldf15(g.value) + " AGR_DVG " + g.grouping +
                  " SLD_MXM " + num_ldf15(g.most) + " PAG_ACM " + num_ldf15(g.withheld));
        if (form == "V") {
            W_VALOR = g.value;
        } else if (form == "D") {
            if (!rt::clip(g.grouping).empty()) AGRUP_CPT_BA = rt::clip(g.grouping);
            BASELQD(TBC.CONCEPTO.str(), AGRUP_CPT_BA);
            const double base = LDV.VLRLQD;
            w_Base_V = base;
            W_VALOR = base * g.value / 100;
            MNJNOEMB = settlement::variable_upper("Ldf:MnjNoEmb", 4);
            if (MNJNOEMB == "CR") {
                TOPENOEMB_();
                if (VLR_2 > 0) {
                    W_VALOR = base - VLR_2;
                    TOPENOEMB2();
                    if (PORCEXCEMB <= 0) PORCEXCEMB = g.value;
                    W_VALOR = PORCEXCEMB / 100 * W_VALOR;
                    W_VALOR += VLR_3;
                }
            } else if (VLR_2 > 0) {
                W_VALOR = (base - VLR_2) * g.value / 100;
            }
            if (debugging())
                debug(" Base " + AGRUP_CPT_BA + " " + num_ldf15(base) + " W_VALOR " +
                      num_ldf15(W_VALOR));
        } else {
            W_VALOR = LQE.SAL_BAS_MES * g.value / 100;
            if (VLR_2 > 0) W_VALOR = (LQE.SAL_BAS_MES - VLR_2) * g.value / 100;
        }
        std::string number = rt::num_text(g.id);
        number.resize(12, ' ');
        GLO.TBW = number + rt::sub(GLO.TBW.str(), 13, 18);
        if (g.most > 0 && form != "D") {
            const double owed = g.most - g.withheld;
            if (W_VALOR > owed) W_VALOR = owed;
        }
        if (W_VALOR <= 0) return;
        // The notification, whether or not debugging is on.
        settlement::trace("------------------ NOTIFICACION de EMBARGOS --------------------");
        settlement::trace("");
        settlement::trace(" Para el Empleado " + rt::clip(EMP.EMPLEADO.str()) + " " +
                          rt::clip(EMP.APELLIDO.str()) + " " + rt::clip(EMP.NOMBRE.str()));
        settlement::trace(" Tiene un Embargo Vigente  Nro de Embargo " + number);
        settlement::trace(" Por el Concepto " + TBC.CONCEPTO.str() + " Por Valor de valor " +
                          num_ldf15(W_VALOR));
        settlement::trace("");
        settlement::trace("-------------  Debe Realizar una notificacion ------------------");
        GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, LDV.SAL_PRO_CPT, rt::clip(number));
    }

    // The cap of the unseizable part, the unseizable value and the value added under the cap.
    void TOPENOEMB_() {
        TOPENOEMB = settlement::variable_number("Ldf:TopeNoEmb") / 100;
        VLR_2 = settlement::variable_number("Ldf:Vlr_2") / 100;
        if (TOPENOEMB > 0 && TOPENOEMB < w_Base_V) {
            VLR_3 = settlement::variable_number("Ldf:Vlr_3") / 100;
        }
        if (debugging())
            debug(" Ldf:TopeNoEmb " + num_ldf15(TOPENOEMB) + " Ldf:Vlr_2 " + num_ldf15(VLR_2) +
                  " Ldf:Vlr_3 " + num_ldf15(VLR_3));
    }

    // The percentage of the seizable excess, another one when the cap is in force.
    void TOPENOEMB2() {
        PORCEXCEMB = settlement::variable_number("Ldf:PorcExcEmb") / 100;
        if (TOPENOEMB > 0 && TOPENOEMB < w_Base_V) {
            PORCEXCEMB = settlement::variable_number("Ldf:PorcExcEmb2") / 100;
            W_VALOR -= TOPENOEMB;
        }
        if (debugging())
            debug(" Ldf:PorcExcEmb " + num_ldf15(PORCEXCEMB) + " W_VALOR " + num_ldf15(W_VALOR));
    }
};

}  // namespace

void LDF15() {
    Ldf15{}.run();
}
