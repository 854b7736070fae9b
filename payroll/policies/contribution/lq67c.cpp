// The contribution split by cost centre: for each cost centre that the employee's novelties
// of the base grouping were charged to, the movement lines of that cost centre make its
// base, the concept's table (or the cost centre's own "TABLASS") gives the rate, and one
// line is recorded charged to it. Without a cost centre in the novelties the general
// engine on the contribution base computes the concept.
#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tim.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using policy::read_param;

std::string up(std::string_view text) {
    return rt::upper(rt::clip_view(text));
}
// up(text) == v, without making the upper-cased copy.
bool up_is(std::string_view text, std::string_view v) {
    return rt::upper_equals(rt::clip_view(text), v);
}

struct QcadlEntry {
    rt::CString<5> CONCEPTO;
    double PORCENT = 0;
    rt::CString<2> SIGNO;
};
struct QccostoEntry {
    rt::CString<21> CCOSTO;
};
struct QmlqlEntry {
    rt::CString<5> CONCEPTO;
    double HORAS = 0;
    double VALOR = 0;
    rt::CString<21> CCOSTO;
};

struct Lq67c {
    struct {
        rt::String<4> AGRUP_CPT_BA;
        std::uint8_t N_CON_PER = 0;
        double VLR_2 = 0;
        rt::String<2> ESSEPR;
        rt::String<2> ESSSRV;
        std::uint8_t DEBUG = 0;
        rt::String<1> NPAG;
        rt::String<4> FORZVCONPER;
        rt::String<1> TPPLT;
        rt::String<1> RESTVAC;
        rt::CString<11> TABLASS;
    } TBC;
    struct {
        std::string FILTRADO;
        rt::CString<21> EMPCCOSTO;
    } LOC;
    rt::Queue<QcadlEntry> QCADL;
    rt::Queue<QccostoEntry> QCCOSTO;
    rt::Queue<QmlqlEntry> QMLQL;
    // Working values.
    std::uint8_t registered = 0;
    double factor = 0, base = 0, table_base = 0, liquidation_base = 0;
    std::string own_table;  // the concept's table code as the loop gave it

    static TabCEntry& entry() { return GLO.TAB_C.buffer; }

    bool debugging() const { return TBC.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void run() {
        QCCOSTO.free();
        QCADL.free();
        GLO.W_VLR_LIQ = 0;
        const std::uint8_t reported = O_NOVREP(entry().CONCEPTO.str());
        if (GLO.W_VLR_P > 0) {
            GLO.W_VLR_LIQ = GLO.W_VLR_P;
            GLO.W_HRS_LIQ = GLO.W_HRS_P;
        }
        if (reported > 0) {
            GLO.W_HRS_LIQ += GLO.W_HRS;
            GLO.W_VLR_LIQ += GLO.W_VLR;
            GENMLQ();
        } else {
            LIQUIDAR();
        }
        QCCOSTO.free();
        QCADL.free();
        QMLQL.free();
    }

    void LIQUIDAR() {
        read_param(TBC.DEBUG, "Debug");
        read_param(TBC.NPAG, "Npag");
        if (TBC.NPAG.clip() == "S") {
            if (debugging()) debug(" Concepto no Liquidado  por " + TBC.NPAG.clip());
            return;
        }
        read_param(TBC.ESSEPR, "EssEpr");
        TBC.ESSSRV = VARCPTGEN(entry().CONCEPTO.str(), "No", "No", "EssSrv", 1);
        if (TBC.ESSSRV.blank()) return;
        read_param(TBC.TPPLT, "TpPlt");
        MATRICULA();
        if (registered == 0) {
            if (debugging()) debug("No liquidado por falta de Matricula");
            return;
        }
        read_param(TBC.N_CON_PER, "N_Con_Per");
        read_param(TBC.FORZVCONPER, "ForzVConPer");
        if (debugging())
            debug(" N_Con_Per " + rt::num_text(TBC.N_CON_PER) + " RestVac " + TBC.RESTVAC.clip() +
                  " ForzVConPer " + TBC.FORZVCONPER.clip() + " GLO:w_Vac " +
                  rt::num_text(GLO.W_VAC));
        if (!VERCONDICIONADOR()) {
            if (debugging()) debug("No Liquidado por Condicionador " + rt::num_text(TBC.N_CON_PER));
            return;
        }
        factor = O_FACTOR(EMP.JORNADA.str());
        read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
        // The concepts of the base grouping, each once.
        const std::string grouping = up(TBC.AGRUP_CPT_BA.str());
        for (const QcadEntry& c : GLO.QCAD.entries()) {
            if (!up_is(c.AGRUPACION.str(), grouping)) continue;
            const std::string code = rt::clip(c.CONCEPTO.str());
            if (std::any_of(
                    QCADL.entries().begin(), QCADL.entries().end(),
                    [&](const QcadlEntry& e) { return rt::clip_view(e.CONCEPTO.str()) == code; }))
                continue;
            QCADL.buffer = QcadlEntry{};
            QCADL.buffer.CONCEPTO = c.CONCEPTO.clip();
            QCADL.buffer.SIGNO = rt::sub(c.SIGNO.str(), 1, 1);
            QCADL.buffer.PORCENT = c.PORCENT;
            QCADL.add();
        }
        for (const QcadlEntry& c : QCADL.entries()) VERCCONVN(c.CONCEPTO.str());
        if (QCCOSTO.records() == 0) {
            LQ67S();
            return;
        }
        CARGARMLQ();
        own_table = entry().TABLA.str();
        for (const QccostoEntry& centre : std::vector<QccostoEntry>(QCCOSTO.entries())) {
            GLO.W_VLR_LIQ = 0;
            GLO.W_CCOSTO = centre.CCOSTO.str();
            LIQUIDECCO(centre.CCOSTO.str());
            GENMLQ();
        }
        // The concept leaves with its own table, whatever a cost centre chose.
        entry().TABLA = own_table;
    }

    // The employee's enrolment in the concept's service, with its entity unless "TpPlt"
    // says any entity will do.
    void MATRICULA() {
        registered = 0;
        const std::string service = up(TBC.ESSSRV.str());
        const std::string entity = up(TBC.ESSEPR.str());
        const bool any_entity = up_is(TBC.TPPLT.str(), "U");
        for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
            if (!up_is(e.SERVICIO.str(), service)) continue;
            if (!any_entity && !up_is(e.EMP_SS.str(), entity)) continue;
            registered = 1;
            return;
        }
    }

    // The period condition, or a vacation the concept is not forced to skip.
    bool VERCONDICIONADOR() const {
        if (O_CONPER(TBC.N_CON_PER)) return true;
        return GLO.W_VAC == 0 || !up_is(TBC.FORZVCONPER.str(), "S");
    }

    // The cost centres of the concept's novelties without an operation.
    void VERCCONVN(const std::string& concept_code) {
        const std::string wanted = up(concept_code);
        for (long i = 1; i <= GLO.N_NVN && i <= GLO.TAB_N.records(); ++i) {
            const TabNEntry& n = GLO.TAB_N.entries()[static_cast<std::size_t>(i - 1)];
            if (!up_is(n.CONCEPTO.str(), wanted) || !rt::clip_view(n.OPERACION.str()).empty())
                continue;
            const std::string centre = rt::clip(n.CCOSTO.str());
            if (std::any_of(
                    QCCOSTO.entries().begin(), QCCOSTO.entries().end(),
                    [&](const QccostoEntry& e) { return rt::clip_view(e.CCOSTO.str()) == centre; }))
                continue;
            QCCOSTO.buffer = QccostoEntry{};
            QCCOSTO.buffer.CCOSTO = centre;
            QCCOSTO.add();
        }
    }

    // The employee's movement lines of the period, but those of states "1" and "5".
    void CARGARMLQ() {
        QMLQL.free();
        rt::OpenedHere mlq(MLQ);
        // The five columns the lines take, each landing in its own field.
        LOC.FILTRADO =
            "Select MLQ.ESTADO,MLQ.CONCEPTO,MLQ.HORAS,MLQ.VALOR,MLQ.CCOSTO FROM MLQ  "
            "WHERE MLQ.TIPO_NOM= " +
            FNSQLFMT(GLO.TIPO_NOM) + " AND " + "MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
            " AND " + "MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " +
            "MLQ.MES = " + FNSQLFMT(GLO.MES) + " AND " + "MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) +
            " AND " + "MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO);
        if (!MLQ.send_sql(LOC.FILTRADO)) {
            coded_stop_with_statement(" ", LOC.FILTRADO);
            return;
        }
        while (MLQ.next()) {
            const std::string state = up(MLQ.ESTADO.str());
            if (state == "1" || state == "5") continue;
            QMLQL.buffer = QmlqlEntry{};
            QMLQL.buffer.CONCEPTO = MLQ.CONCEPTO.clip();
            QMLQL.buffer.HORAS = MLQ.HORAS;
            QMLQL.buffer.VALOR = MLQ.VALOR;
            QMLQL.buffer.CCOSTO = MLQ.CCOSTO.clip();
            QMLQL.add();
        }
    }

    // The contribution of one cost centre on the base of its own movement lines.
    void LIQUIDECCO(const std::string& centre) {
        // Each cost centre starts from the concept's own table.
        entry().TABLA = own_table;
        LOC.EMPCCOSTO = EMP.CCOSTO.str();
        EMP.CCOSTO = centre;
        read_param(TBC.TABLASS, "TABLASS");
        if (!rt::clip(TBC.TABLASS.str()).empty()) entry().TABLA = rt::clip(TBC.TABLASS.str());
        EMP.CCOSTO = LOC.EMPCCOSTO.str();
        base = BASELQCCO(centre);
        if (base <= 0) {
            if (debugging())
                debug("No liquidado por no Existe Valor base TBC:Agrup_CPT_BA " +
                      rt::num_text(base));
            return;
        }
        if (debugging())
            debug("Base TBC:Agrup_CPT_BA " + rt::num_text(base) + " factor " +
                  rt::num_text(factor));
        TBC.VLR_2 = policy::number("Vlr_2");
        // An undefined or non-positive divisor reads as a rate in percent.
        if (TBC.VLR_2 <= 0) TBC.VLR_2 = 100;
        table_base = base;
        liquidation_base = base;
        TIM.VAR_IMP_01 = 0;
        const std::uint8_t found = O_TABIMP(entry().TABLA.str(), table_base);
        const double rate = found ? TIM.VAR_IMP_01 : 0;
        if (debugging())
            debug("Base PARA LA TABLA " + rt::num_text(table_base) + " Base de Liquidacion " +
                  rt::num_text(liquidation_base) + " FACTOR " + rt::num_text(rate) + " Divisor " +
                  rt::num_text(TBC.VLR_2) + " TBC:Tabla " + entry().TABLA.str());
        GLO.W_VLR_LIQ += rate / TBC.VLR_2 * liquidation_base / 100;
        if (debugging())
            debug("Valor Liquidado " + rt::num_text(GLO.W_VLR_LIQ) + " Base Liquidacion " +
                  rt::num_text(base) + " factor " + rt::num_text(rate) + " Divisor " +
                  rt::num_text(TBC.VLR_2) + " TBC:Tabla " + entry().TABLA.str());
    }

    // The cost centre's lines of the grouping's concepts, each with its sign and share.
    double BASELQCCO(const std::string& centre) const {
        const std::string wanted = up(centre);
        double sum = 0;
        for (const QmlqlEntry& line : QMLQL.entries()) {
            if (!up_is(line.CCOSTO.str(), wanted)) continue;
            for (const QcadlEntry& c : QCADL.entries()) {
                if (rt::clip_view(c.CONCEPTO.str()) != rt::clip_view(line.CONCEPTO.str())) continue;
                const double share = line.VALOR * c.PORCENT / 100;
                sum += rt::clip_view(c.SIGNO.str()) == "+" ? share : -share;
                break;
            }
        }
        return sum;
    }

    void GENMLQ() {
        if (GLO.W_VLR_LIQ <= 0) return;
        if (!policy::restriction_lets_through()) return;
        if (debugging()) debug("Valor Liquidado " + rt::num_text(GLO.W_VLR_LIQ));
        O_MVTLIQ();
    }
};

}  // namespace

void LQ67C() {
    Lq67c{}.run();
}
