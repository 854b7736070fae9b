// Rule 3 of the day-value policy: the concept paid as a consequence of others. The
// amounts of a trigger grouping, from the period's novelties or from the settlement's own
// lines (only cost centres of city indicator "E" unless told otherwise), summed per cost
// centre, each sum one line of the concept in that cost centre at a rate by hours or by
// value.
#include <string>
#include <vector>

#include "common/movement.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/earnings/day_value/ldf92.h"
#include "settlement/zelot.h"

namespace day_value {

namespace {

// Totals the rows of a trigger grouping per cost centre in a sorted queue, then prices each total
// and writes it as one line of the current concept. The run method reads the settings and picks
// one source, NOVEDADES_ or LQD_; both pass rows through city_allows and hand them to gather.
// Pricing starts only after the whole source is read, so a centre split over several rows still
// gives one line. Lines are written from the shared LQE and TBC buffers, and the retirement date
// and header number in LQE are put back at the end.
std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}

// The amounts gathered for one cost centre.
struct QnvnccoEntry {
    rt::CString<21> CCOSTO;
    // Hours are summed for each row but price the line only when TPDISPARA is "F"; otherwise VALOR
    // does.
    double HORAS = 0;
    double VALOR = 0;
};

// The policy is held by reference, so amounts set here reach the caller's W_VALOR and W_HORAS
// directly, and the caller's object must outlive this one.
struct Triggered {
    explicit Triggered(Ldf92& policy) : p(policy) {}
    Ldf92& p;
    rt::Queue<QnvnccoEntry> QNVNCCO;
    std::string AGRDISPARA, MNJHRSDISPARA, TPDISPARA, LEECCOSTO, DISTCCOSTO, APLICA_NS;
    std::string FILTRADO;
    double VLRHRSDISPARA = 0, DIASDIVDISPARA = 0, VLRSUB = 0;
    std::int32_t N_VAR_TRAB = 0;

    // A zero divisor leaves a trace and gives 0, so the run goes on and a line priced that way is
    // skipped as not positive.
    double ratio(double dividend, double divisor, std::string_view what) const {
        if (divisor != 0) return dividend / divisor;
        settlement::trace("LDF92 division por cero (" + std::string(what) + ") Empleado " +
                          EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
        return 0;
    }
    // Whether a row's cost centre may be gathered: city indicator "E" unless "Ldf:LeeCcosto"
    // is "N".
    bool city_allows(std::string_view table, std::string_view cost_centre) const {
        if (up(LEECCOSTO) == "N") return true;
        // The lookup's result tells which buffer holds the indicator: 1 means DTS, anything else
        // DTX.
        const std::uint8_t where = O_TRAEDST_DTX(table, cost_centre, "Ccosto");
        const std::string indicator = where == 1 ? DTS.IND_CIUDAD.str() : DTX.IND_CIUDAD.str();
        return up(indicator) == "E";
    }
    // Centres are matched on their clipped text. Rows of 40 hours and 400, then 8 hours and 80, in
    // the same centre leave one entry of 48 hours and 480.
    void gather(std::string_view cost_centre, double hours, double value) {
        const std::string centre = rt::clip(cost_centre);
        if (QNVNCCO.get_first([&](const QnvnccoEntry& e) { return e.CCOSTO.clip() == centre; })) {
            QNVNCCO.buffer.HORAS += hours;
            QNVNCCO.buffer.VALOR += value;
            // The sums were changed in the queue's buffer, so the entry has to be put back to keep
            // them.
            QNVNCCO.put();
        } else {
            QNVNCCO.buffer = QnvnccoEntry{};
            QNVNCCO.buffer.CCOSTO = centre;
            QNVNCCO.buffer.HORAS = hours;
            QNVNCCO.buffer.VALOR = value;
            QNVNCCO.add_sorted([](const QnvnccoEntry& a, const QnvnccoEntry& b) {
                return a.CCOSTO.str() < b.CCOSTO.str();
            });
        }
        if (p.debugging())
            p.debug(" DisparaCpt centro " + centre + " horas " + rt::num_text(hours) + " valor " +
                    rt::num_text(value) + " suma " + rt::num_text(QNVNCCO.buffer.VALOR));
    }

    void run() {
        QNVNCCO.free();
        const std::string mode = rt::upper(rt::clip(p.DISPARACPT));
        if (mode.empty() || mode == "N") return;
        AGRDISPARA = settlement::variable_clipped("Ldf:AgrDispara", 4);
        if (AGRDISPARA.empty()) return;
        MNJHRSDISPARA = settlement::variable("Ldf:MnjHrsDispara", 4);
        if (up(MNJHRSDISPARA) != "Q") {
            VLRHRSDISPARA = settlement::variable_number("Ldf:VlrHrsDispara");
        } else {
            N_VAR_TRAB = settlement::to_long(settlement::variable_number("Ldf:N_Var_Trab"));
            if (N_VAR_TRAB == 0) return;
            // The rate comes from one of the employee variables 1 to 10. A number outside that
            // range gives rate 0, which ends the run at the rate test below.
            VLRHRSDISPARA = N_VAR_TRAB >= 1 && N_VAR_TRAB <= 10
                                ? LEERVRBTRB(static_cast<std::uint8_t>(N_VAR_TRAB))
                                : 0;
        }
        DIASDIVDISPARA = settlement::variable_number("Ldf:DiasDivDispara");
        // Cleared only once the rule is known to apply. The exits above leave the policy's earlier
        // amount as it was, while those below leave it at 0.
        p.W_VALOR = 0;
        TPDISPARA = settlement::variable("Ldf:TpDispara", 4);
        LEECCOSTO = settlement::variable("Ldf:LeeCcosto", 4);
        DISTCCOSTO = settlement::variable("Ldf:DistCcosto", 4);
        const rt::Date retired = LQE.F_RETIRO;
        const std::int32_t header = LQE.CNS;
        APLICA_NS = LEERVSV("Liq:Aplica_NS", 0, "Aplicar Parte No Salarial A Quelmaris",
                            "Alfanumerica", "");
        // A value that is set wins; only a blank one is taken as "S" in mode "Q", which selects
        // the settlement's own lines.
        if (rt::clip(APLICA_NS).empty() && mode == "Q") APLICA_NS = "S";
        if (p.debugging())
            p.debug(" DisparaCpt Ldf:AgrDispara " + AGRDISPARA + " tarifa " +
                    rt::num_text(VLRHRSDISPARA) + " Ldf:TpDispara " + TPDISPARA +
                    " Liq:Aplica_NS " + APLICA_NS);
        if (!(VLRHRSDISPARA > 0)) return;
        if (up(APLICA_NS) == "S") {
            if (!LQD_()) return;
        } else if (!NOVEDADES_()) {
            return;
        }
        if (QNVNCCO.records() == 0) {
            if (p.debugging()) p.debug(" No se encontraron Registos para la liquidacion ATENCION ");
            return;
        }
        const bool by_hours = up(TPDISPARA) == "F";
        for (long i = 1; i <= QNVNCCO.records(); ++i) {
            QNVNCCO.get(i);
            if (by_hours) {
                // With 48 hours, 240 hours a month and a rate of 100000, the line is worth 20000.
                p.W_VALOR =
                    ratio(QNVNCCO.buffer.HORAS, TNM.HORS_POR_MES, "horas por mes") * VLRHRSDISPARA;
            } else {
                // The divisor is the same for each centre, so this leaves on the first pass,
                // before a line is written or LQE is changed.
                if (!(DIASDIVDISPARA > 0)) return;
                // A sum of 600000 with a divisor of 30 and a rate of 1.5 gives 30000.
                p.W_VALOR = QNVNCCO.buffer.VALOR / DIASDIVDISPARA * VLRHRSDISPARA;
            }
            // The line takes its cost centre from the header's buffer; the stored header is
            // the run's to write.
            LQE.CCOSTO = QNVNCCO.buffer.CCOSTO.str();
            // Put back for each centre, so that each line is written with the retirement date the
            // run began with.
            LQE.F_RETIRO = retired;
            if (p.debugging())
                p.debug(" DisparaCpt centro " + LQE.CCOSTO.clip() + " retiro " +
                        rt::format_date(LQE.F_RETIRO, "@D6") + " valor " + rt::num_text(p.W_VALOR));
            if (p.W_VALOR > 0) {
                ZELOT::MOD.LDV.SAL_PRO_CPT = LQE.CES_PAGAR;
                p.W_HORAS = 0;
                GRABARLQD(TBC.CONCEPTO.str(), 0, 0, p.W_VALOR, ZELOT::MOD.LDV.SAL_PRO_CPT);
            }
        }
        LQE.F_RETIRO = retired;
        LQE.CNS = header;
        // The lines are already written, so the last centre's amount must not stay behind in the
        // policy.
        p.W_VALOR = 0;
    }

    // False when the run stopped on a refused statement.
    bool NOVEDADES_() {
        FILTRADO = "SELECT * FROM NVN WHERE  NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
                   " AND NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) +
                   " AND NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) +
                   " AND NVN.MES = " + FNSQLFMT(GLO.MES.str()) +
                   " AND NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) +
                   " AND NVN.OPERACION = " + FNSQLFMT(" ") +
                   " AND NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " AND NVN.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
                   FNSQLFMT(AGRDISPARA) + ")";
        if (p.debugging()) p.debug(" DisparaCpt FILTRADO " + FILTRADO);
        rt::OpenedHere nvn(NVN);
        if (!NVN.send_sql(FILTRADO)) {
            rt::set_clipboard(FILTRADO);
            rt::stop(rt::error_text() + " - NVN - " + rt::driver_message() + " " + FILTRADO);
            return false;
        }
        while (NVN.next()) {
            if (!city_allows("NVN", NVN.CCOSTO.str())) continue;
            // A quantity replaces the stored value and is treated as a monthly amount: 1200000
            // over 240 hours, times 8 hours, gives 40000.
            if (NVN.CANTIDAD > 0)
                NVN.VALOR = ratio(NVN.CANTIDAD, TNM.HORS_POR_MES, "horas por mes") * NVN.HORAS;
            // Replaced after the city test, so a row is admitted by its own centre even when its
            // amount goes to the employee's.
            if (up(DISTCCOSTO) == "N") NVN.CCOSTO = EMP.CCOSTO.str();
            gather(NVN.CCOSTO.str(), NVN.HORAS, NVN.VALOR);
        }
        return true;
    }

    bool LQD_() {
        VLRSUB = settlement::variable_number("Ldf:VlrSub");
        BASELQD(TBC.CONCEPTO.str(), AGRDISPARA);
        // BASELQD leaves the grouping's total in LDV, so it is copied before other calls can
        // replace it.
        const double total = ZELOT::MOD.LDV.VLRLQD;
        FILTRADO = "SELECT * FROM LQD WHERE  LQD.CNS_LQE = " + std::to_string(LQE.CNS) +
                   " AND LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " AND LQD.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
                   FNSQLFMT(AGRDISPARA) + ")";
        if (p.debugging()) p.debug(" DisparaCpt FILTRADO " + FILTRADO);
        // The concept's own line stays in the buffer for the line writer.
        const rt::RecordSnapshot kept = LQD.snapshot();
        rt::OpenedHere lqd(LQD);
        if (!LQD.send_sql(FILTRADO)) {
            LQD.restore(kept);
            rt::stop(rt::error_text() + " " + rt::driver_message());
            return false;
        }
        struct Row {
            std::string cost_centre;
            double hours, value;
        };
        // Rows are copied out first, so that gathering starts only after the LQD buffer holds the
        // concept's own line again.
        std::vector<Row> rows;
        while (LQD.next()) {
            if (!city_allows("LQD", LQD.CCOSTO.str())) continue;
            double value = LQD.VALOR;
            if (VLRSUB > 0) {
                // With VLRSUB 100000, a row of 300000 in a total of 600000 has a share of 50000;
                // at 120 of 240 month hours, 25000 is added to the row.
                const double share = ratio(VLRSUB * value, total, "total de la agrupacion");
                value += ratio(share, TNM.HORS_POR_MES, "horas por mes") * LQD.HORAS;
            }
            rows.push_back(
                {up(DISTCCOSTO) == "N" ? EMP.CCOSTO.str() : LQD.CCOSTO.str(), LQD.HORAS, value});
        }
        LQD.restore(kept);
        for (const Row& r : rows) gather(r.cost_centre, r.hours, r.value);
        return true;
    }
};

}  // namespace

void DISPARACPT(Ldf92& p) {
    Triggered t(p);
    t.run();
}

}  // namespace day_value
