// The base-type policy's bases against a minimum value prorated by the hours worked, or
// against what was already paid: the reported value capped at the minimum, the minimum of
// the period or of the payroll month less what was paid (the period's spread over up to
// three other concepts), and the reported value less another grouping's lines.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/movement.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_minimum_values(double v) {
    return rt::num_text(v);
}

// The window, its hours and the minimum against the payments of one concept.
struct MinimumWindow {
    Ldf90& p;
    rt::Date F_INILAB, F_FINLAB;
    double DIASMES = 0;
    std::int32_t total_hours = 0;
    std::int32_t minimum_due = 0;
    double paid_total = 0;

    Grptbc& TBD() { return p.TBD; }
    // The minimum is kept as text in its field and read back, as the runtime does.
    double minimum() { return rt::to_number(TBD().VALORMIN.str()); }
    void keep_minimum(double v) { TBD().VALORMIN = rt::num_text(v); }

    // "Ldf:ValorMin" in hundredths, else the period salary.
    void read_minimum() {
        keep_minimum(p.number_setting("Ldf:ValorMin", 100));
        if (!(minimum() > 0)) keep_minimum(GLO.W_SALH_ACT * TNM.HRS_DIA * TNM.DIAS_P);
        p.debug(" Valor Minimo " + TBD().VALORMIN.str() +
                " Nuevo Valor Minimo  GLO:w_Salh_Act  horas periodo " +
                num_minimum_values(GLO.W_SALH_ACT) + " " +
                num_minimum_values(TNM.HRS_DIA * TNM.DIAS_P));
    }

    // The worked hours of the window into w_Hrs, and its total hours.
    void DIASLABPRD() {
        p.w_Hrs = O_DIASLBNET(F_INILAB, F_FINLAB, TBD().DIASLAB.str(), TBD().DEBUG);
        const double days = static_cast<double>(F_FINLAB - F_INILAB + 1);
        p.w_Hrs = p.w_Hrs * TNM.HRS_DIA;
        total_hours = static_cast<std::int32_t>(rt::to_whole(days * TNM.HRS_DIA));
        if (p.debugging())
            p.debug(" horas laboradas " + num_minimum_values(p.w_Hrs) + " horas Totales " +
                    num_minimum_values(total_hours));
    }

    // The minimum due for the worked hours, and what "Ldf:CptoPago" paid in the window.
    void CONTROL_DIAS() {
        if (!(minimum() > 0)) return;
        TBD().DIASLAB = p.setting("Ldf:DiasLab", 12);
        if (TBD().DIASLAB.blank()) TBD().DIASLAB = "T";
        DIASMES = static_cast<double>(F_FINLAB - F_INILAB + 1);
        const double period_days = static_cast<double>(GLO.F_FINAL - GLO.F_INICIAL + 1);
        keep_minimum(p.divided(minimum(), period_days, "dias del periodo") * DIASMES);
        p.debug(" Valor Minimo Mes " + TBD().VALORMIN.str());
        DIASLABPRD();
        if (total_hours <= 0) return;
        minimum_due = static_cast<std::int32_t>(rt::to_whole(minimum() / total_hours * p.w_Hrs));
        if (p.debugging()) p.debug(" Valor minimo " + num_minimum_values(minimum_due));
        TBD().CPTOPAGO = p.setting("Ldf:CptoPago", 14);
        if (rt::clip(TBD().CPTOPAGO.str()).empty()) return;
        BASELQD(TBC.CONCEPTO.str(), TBD().CPTOPAGO.str());
        const double paid_now = p.LDV.VLRLQD;
        const double paid_before =
            O_SALPRO(TBD().CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), F_INILAB, F_FINLAB, 0);
        paid_total = paid_before + paid_now;
        if (p.debugging())
            p.debug(" Valor liquidado " + num_minimum_values(paid_now) + " Valor Pagado " +
                    num_minimum_values(paid_before) + " Valor Pagado Final " +
                    num_minimum_values(paid_total));
    }
};

// One portion under a target concept, as its own settlement line.
void write_portion(Ldf90& p, const rt::String<4>& code, const rt::String<1>& type, double portion,
                   const char* step) {
    TBC.CONCEPTO = code.str();
    TBC.TIPO = type.str();
    GLO.W_VLR_LIQ = portion;
    if (p.debugging())
        p.debug(std::string(" GrabarLQD ") + step + " DISTRIBUIR_CPTOS LIQUIDANDO CONCEPTO " +
                code.str() + " TIPO " + type.str() + " Valor Pendiente " +
                num_minimum_values(p.w_vlr));
    GRABARLQD(TBC.CONCEPTO.str(), p.DIAS_PORC, 0, portion, p.LDV.SAL_PRO_CPT);
}

// The reported value over up to three targets: what is still due to the first, the rest
// halved between the other two. The concept itself records nothing more.
void DISTRIBUIR_CPTOS(Ldf90& p, double difference) {
    Grptbc& t = p.TBD;
    t.OTROCPT = p.setting("Ldf:OtroCpt", 4);
    t.TIPOCPT = p.setting("Ldf:TipoCpt", 1);
    t.OTROCPT2 = p.setting("Ldf:OtroCpt2", 4);
    t.TIPOCPT2 = p.setting("Ldf:TipoCpt2", 1);
    t.OTROCPT3 = p.setting("Ldf:OtroCpt3", 4);
    t.TIPOCPT3 = p.setting("Ldf:TipoCpt3", 1);
    if (!(p.w_vlr > 0)) return;
    GLO.W_HRS_LIQ = 0;
    if (p.w_vlr > difference) {
        const double first = difference;
        p.w_vlr -= first;
        write_portion(p, t.OTROCPT, t.TIPOCPT, first, "1");
        const double second = rt::round_to(p.w_vlr / 2.0, 1);
        p.w_vlr -= second;
        write_portion(p, t.OTROCPT2, t.TIPOCPT2, second, "3");
        write_portion(p, t.OTROCPT3, t.TIPOCPT3, rt::round_to(p.w_vlr, 1), "4");
    } else {
        write_portion(p, t.OTROCPT, t.TIPOCPT, p.w_vlr, "2");
    }
    p.w_vlr = 0;
    // The last portion is written: the frame must not write it again under that target.
    GLO.W_VLR_LIQ = 0;
    TBC.CONCEPTO = p.CONCEPTO_O.str();
    TBC.TIPO = p.TIPO_CPT.str();
}

double reported(const Ldf90& p) {
    return O_BASENV(p.TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
}

}  // namespace

void TPBASE_DB(Ldf90& p) {
    p.w_vlr = reported(p);
    if (p.debugging()) p.debug(" Valor Encontrada " + num_minimum_values(p.w_vlr));
    if (!(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    MinimumWindow m{p, GLO.F_INICIAL, GLO.F_FINAL};
    m.read_minimum();
    // A variable of its own, without the policy's namespace.
    p.TBD.DIASLAB = p.setting("DiasLab", 12);
    if (p.TBD.DIASLAB.blank()) p.TBD.DIASLAB = "T";
    m.DIASLABPRD();
    if (m.total_hours <= 0) {
        p.ERROR = 1;
        return;
    }
    const double minimum = rt::round_to(m.minimum() / m.total_hours * p.w_Hrs, 1);
    if (minimum < p.w_vlr) p.w_vlr = minimum;
    if (p.debugging())
        p.debug(" Valor minimo " + num_minimum_values(minimum) + " Valor a pagar " +
                num_minimum_values(p.w_vlr));
}

void TPBASE_DBO(Ldf90& p) {
    p.w_vlr = reported(p);
    if (!(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    MinimumWindow m{p, GLO.F_INICIAL, GLO.F_FINAL};
    m.read_minimum();
    m.CONTROL_DIAS();
    if (m.minimum_due >= m.paid_total) {
        DISTRIBUIR_CPTOS(p, m.minimum_due - m.paid_total);
        return;
    }
    p.w_vlr = 0;
    p.ERROR = 1;
}

void TPBASE_AMD(Ldf90& p) {
    MinimumWindow m{p, GLO.F_I, GLO.F_F};
    m.read_minimum();
    m.CONTROL_DIAS();
    if (m.minimum_due > m.paid_total) {
        p.w_Hrs = 0;
        p.w_vlr = m.minimum_due - m.paid_total;
        if (p.debugging()) p.debug(" Valor a pagar " + num_minimum_values(p.w_vlr));
        return;
    }
    p.w_vlr = 0;
    p.ERROR = 1;
}

void TPBASE_DA(Ldf90& p) {
    p.w_vlr = reported(p);
    if (!(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    p.TBD.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (rt::clip(p.TBD.CPTOPAGO.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    BASELQD(TBC.CONCEPTO.str(), p.TBD.CPTOPAGO.str());
    const double paid = p.LDV.VLRLQD;
    if (p.debugging())
        p.debug(" Base Actual " + num_minimum_values(p.w_vlr) + " Valor Pagado " +
                num_minimum_values(paid));
    if (paid >= p.w_vlr) {
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    p.w_vlr -= paid;
}

}  // namespace basetype
