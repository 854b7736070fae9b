// The base a policy takes from what the same settlement already computed: the value, hours
// and days of this header's lines whose concepts belong to a grouping, each with its
// member's sign and percentage.
#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement/header_lines.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sqlserver.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace {

// Totals value, hours and days into the shared ZELOT::MOD.LDV, where the caller finds them;
// nothing is returned. BASELQD fills a Baselqd and calls run, which zeroes the totals, reads the
// concept's settings and walks the grouping's members, from the queue GLO.QCAD when it holds
// records and otherwise from table CAD. Either way the member is placed in the CAD buffer and
// SUMARLQD adds its matching lines, which READLQD fetches. The table buffers are global, so the
// header, employee and payroll type must be in place before the call.
std::string num_line_base(double v) {
    return rt::num_text(v);
}

struct Baselqd {
    std::string CPTPAG;
    std::string AGRCPT;
    // Members visited, not lines added: a member without a matching line still counts, so zero
    // means that no concept of the grouping was found.
    long N_AGR = 0;
    std::string TOMAESPECIE;
    long DEBUG = 0;
    // Bound to the module's own group, so the sums are visible outside at once and outlive this
    // object.
    LdvGroup& LDV = ZELOT::MOD.LDV;
    // The header's lines and their concepts, once read.
    std::shared_ptr<const settlement::HeaderLines> lines;

    void trace1(const std::string& line) const {
        if (DEBUG != 0) trace_line(line);
    }
    // Needs exactly 2, while trace1 accepts any nonzero value, so level 2 shows both sets of
    // lines.
    void trace2(const std::string& line) const {
        if (DEBUG == 2) trace_line(line);
    }

    // Works on the running total, not on one member's hours. SUMARLQD calls it after each member,
    // so the next member adds to hours that are already rounded.
    void AJUSTAR_HORAS_LQD() {
        const std::string adjust =
            rt::fit_at_most(VARCPTGEN(CPTPAG, "No", "No", "Ldf:AjustHrsLD"), 5);
        trace1(" AJUSTAR_HORAS_LQD agrupacion " + rt::clip(AGRCPT) + " LDV:HrsLQD & " +
               num_line_base(LDV.HRSLQD) + " Ldf:AjustHrsLD " + adjust);
        if (rt::upper(rt::clip(adjust)) != "S") return;
        const double before = LDV.HRSLQD;
        const double days = LDV.HRSLQD / TNM.HRS_DIA;
        // Rounds to hundredths of a day and then returns to hours: at 8 hours a day, 100.03 hours
        // are 12.50375 days, rounded to 12.5, which leaves 100 hours.
        const double rounded = rt::round_to(days, 0.01);
        LDV.HRSLQD = rounded * TNM.HRS_DIA;
        trace2(" FIN AJUSTAR_HORAS_LQD LDV:HrsLQD  " + num_line_base(LDV.HRSLQD) +
               " EN DIAS w_Base_d$ " + num_line_base(days) + " EN DIAS ROUND w_Base_dR$ " +
               num_line_base(rounded) + " ORIGINALES w_Base_Hlq$ " + num_line_base(before) +
               " TNM:Hrs_Dia " + num_line_base(TNM.HRS_DIA));
    }

    // The header's lines, read once for every member of the grouping: nothing writes them
    // while the base is summed. False when the read failed (each member tries it again).
    bool READLQD() {
        if (lines) return true;
        trace2(" FILTRADO lqd  SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
               " AND " + " LQD.CNS_LQE = " + rt::num_text(LQE.CNS) +
               " ORDER BY LQD.CONCEPTO,LQD.F_RETIRO,LQD.CNS");
        std::shared_ptr<const settlement::HeaderLines> read =
            settlement::header_lines(EMP.EMPLEADO.str(), LQE.CNS);
        // A complete read ends with the no-record code. With any other code the rows may be
        // partial, so they are not kept and the pointer stays null.
        if (!read->sent || read->end_code != rt::kNoRecordAvailable) {
            if (read->sent) read->put_back_end();
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return false;
        }
        lines = std::move(read);
        return true;
    }

    void SUMARLQD() {
        // While PROCESO settles the concepts, the header's retirement date is one day ahead if
        // F_RET_INCL is S, but the lines are matched by the day before it. With 30 June as the
        // last day, the buffer holds 1 July and lines dated 30 June are taken.
        rt::Date compared = LQE.F_RETIRO;
        if (rt::clip(VLD.F_RET_INCL.str()) == "S") compared = compared - 1;
        if (!READLQD()) return;
        // The member's lines as the database compares the concept: case and trailing blanks
        // do not count.
        const std::string member = CAD.CONCEPTO.clip();
        const bool plus = rt::clip(CAD.SIGNO.str()) == "+";
        const double share = CAD.PORCENT / 100;
        for (std::size_t row = 0; row < lines->rows.size(); ++row) {
            if (rt::compare_collated(lines->concepts[row], member) != 0) continue;
            // The tests and sums below read the global LQD buffer, so the row has to be placed
            // there first.
            LQD.restore(lines->rows[row]);
            if (LQD.F_RETIRO != compared) continue;
            trace2(" CONCEPTO " + LQD.CONCEPTO.clip() + " LQD:Valor " + num_line_base(LQD.VALOR) +
                   " LQD:Horas " + num_line_base(LQD.HORAS) + " LQD:ESTADO " + LQD.ESTADO.str() +
                   " CAD:Signo " + CAD.SIGNO.str() + CAD.SIGNO.str() + " cad:porcent " +
                   num_line_base(CAD.PORCENT) + " Ldf:TomaEspecie " + TOMAESPECIE);
            // Lines in state 2 are left out unless the concept's Ldf:TomaEspecie is S.
            if (rt::upper(rt::clip(TOMAESPECIE)) != "S" &&
                rt::upper(rt::clip(LQD.ESTADO.str())) == "2") {
                continue;
            }
            double value = LQD.VALOR, hours = LQD.HORAS, days = LQD.DIAS_PORC;
            // An automatic line marked with INDRELIQ 1 counts only for the part beyond its
            // VALOR_RELIQ and HORAS_RELIQ: a value of 500 with 200 there adds 300. Its days count
            // as zero. A line entered by hand keeps its full figures.
            if (rt::to_number(LQD.INDRELIQ.str()) == 1 && LQD.MANUAL_.blank()) {
                value = LQD.VALOR - LQD.VALOR_RELIQ;
                hours = LQD.HORAS - LQD.HORAS_RELIQ;
                days = 0;
            }
            // Any sign other than + subtracts, a blank one included. A line of 200,000 with sign -
            // and 50 percent takes 100,000 off the value.
            const double sign = plus ? 1.0 : -1.0;
            LDV.VLRLQD += sign * value * share;
            LDV.HRSLQD += sign * hours * share;
            LDV.DIASLQD += sign * days * share;
            trace2(" LQD:CONCEPTO " + LQD.CONCEPTO.clip() + " LQD:Valor " + num_line_base(value) +
                   " LQD:Horas " + num_line_base(hours) + " LDV:VlrLQD " +
                   num_line_base(LDV.VLRLQD) + " LDV:HrsLQD " + num_line_base(LDV.HRSLQD) +
                   "LDV:DiasLQD " + num_line_base(LDV.DIASLQD) + " LQD:DIAS_PORC " +
                   num_line_base(LQD.DIAS_PORC));
            trace2(" ");
        }
        lines->put_back_end();
        // Hours per day of 0 leave the hours as they are.
        if (LDV.HRSLQD > 0 && TNM.HRS_DIA > 0) AJUSTAR_HORAS_LQD();
    }

    void CADCOLA() {
        const std::string wanted = rt::upper(rt::clip(AGRCPT));
        for (const QcadEntry& e : GLO.QCAD.entries()) {
            if (rt::upper(e.AGRUPACION.clip()) != wanted || e.CONCEPTO.clip().empty()) continue;
            // SUMARLQD takes the member from the CAD buffer, so a queue entry is copied there to
            // look like a row read from the table.
            CAD.CONCEPTO = e.CONCEPTO.str();
            CAD.SIGNO = e.SIGNO.str();
            CAD.PORCENT = e.PORCENT;
            SUMARLQD();
            ++N_AGR;
        }
    }

    void CADARCHIV() {
        // Blank concepts are left out by the condition itself, as CADCOLA leaves them out of the
        // queue.
        const std::string sql = " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(AGRCPT) +
                                " AND " + " CAD.CONCEPTO   > " + "' '" + " ORDER BY CAD.CONCEPTO";
        trace1(" FILTRADO " + sql);
        if (!CAD.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " CAD " + rt::driver_message());
            return;
        }
        // The members first: each member's sum reads the lines.
        std::vector<rt::RecordSnapshot> members;
        while (CAD.next()) members.push_back(CAD.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::stop(rt::num_text(rt::error_code()) + " CAD " + rt::driver_message());
        }
        for (const rt::RecordSnapshot& m : members) {
            CAD.restore(m);
            SUMARLQD();
            ++N_AGR;
        }
    }

    void run() {
        rt::OpenedHere lqd(LQD), cad(CAD);
        // Summing overwrites the LQD buffer, so the caller's line number and manual mark are kept
        // here and put back at the end.
        const std::int32_t LQDCNS = LQD.CNS;
        const std::string MANUAL_O = LQD.MANUAL_.str();
        LDV.VLRLQD = LDV.HRSLQD = LDV.DIASLQD = 0;
        TOMAESPECIE = rt::fit_at_most(VARCPTGEN(CPTPAG, "No", "No", "Ldf:TomaEspecie"), 4);
        DEBUG = static_cast<long>(
            rt::to_whole(rt::to_number(VARCPTGEN(CPTPAG, "No", "No", "Ldf:Debug"))));
        trace1(" *****INICIANDO BASELQD AGRUPACION " + AGRCPT);
        trace1(" INICIA BaseLQD " + CPTPAG + " Ldf:TomaEspecie " + TOMAESPECIE + " loc:DEBUG " +
               rt::num_text(DEBUG) + " records(glo:qcad) " + rt::num_text(GLO.QCAD.records()));
        // Any record in the queue decides for the queue, even if none belongs to this grouping;
        // the table is not consulted then.
        if (GLO.QCAD.records() > 0) {
            CADCOLA();
        } else {
            CADARCHIV();
        }
        if (N_AGR == 0) {
            trace_line(" en BaseLQD Agrupacion " + AGRCPT + " del " + CPTPAG +
                       " Sin Conceptos - Revise");
        }
        LQD.MANUAL_ = MANUAL_O;
        LQD.CNS = LQDCNS;
        trace1(" ");
        trace1(" FIN BaseLQD Agrupacion " + rt::clip(AGRCPT) + " VALOR FINAL " +
               num_line_base(LDV.VLRLQD) + " HORAS FINAL " + num_line_base(LDV.HRSLQD));
        trace1(" ");
    }
};

}  // namespace

void BASELQD(std::string_view concept_code, std::string_view grouping) {
    Baselqd b;
    b.CPTPAG = std::string(concept_code);
    b.AGRCPT = std::string(grouping);
    b.run();
}
