// The per-novelty valuation policy: the concept's reported hours recorded as one line for
// all of them, one line per run of novelties that share cost centre and loan number, or one
// line per novelty, each through the restriction step; optionally the same hours valued at
// the hourly salary under a second concept.
#include <string>

#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace worktime {
namespace {

using policy::num;
using policy::read_param;
using policy::upper_clip;

std::string loan_of(const std::string& tbw) {
    return rt::clip(rt::sub(tbw, 1, 12));
}

struct Lq037 {
    std::uint8_t DEBUG = 0;
    rt::String<1> NPAG;
    rt::String<5> LIQINDV;
    rt::CString<5> PORNOVEDAD, VALORICEBAS_, CPTBAS;

    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    std::string code() const { return GLO.TAB_C.buffer.CONCEPTO.str(); }

    void run() {
        read_param(DEBUG, "Debug");
        read_param(NPAG, "Npag");
        read_param(LIQINDV, "LiqIndv");
        if (NPAG.str() == "S") {
            if (debugging()) debug(" Concepto no Liquidado  por " + NPAG.str());
            return;
        }
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = 0;
        const std::uint8_t reported = O_NOVREP(code());
        if (debugging()) debug(" LQ037 Concepto " + code() + " novedades " + num(reported));
        if (reported > 0) LIQUIDE();
    }

    void LIQUIDE() {
        read_param(PORNOVEDAD, "PorNovedad");
        const std::string mode = upper_clip(PORNOVEDAD.str());
        if (mode.empty() || mode == "N") {
            NOVEDAD();
            return;
        }
        GLO.W_HRS_LIQ = GLO.W_HRS;
        GLO.W_VLR_LIQ = 0;
        MVTLIQ();
    }

    // The concept's novelties in queue order. In grouped mode a line closes when the next
    // novelty is of another concept, cost centre or loan number, or there is none; the line
    // carries the dates and percentage of the last novelty it holds.
    void NOVEDAD() {
        rt::Queue<TabNEntry>& queue = GLO.TAB_N;
        const std::string concept_code = rt::clip(code());
        const bool individual = rt::clip(LIQINDV.str()) == "S";
        const double factor = GLO.TAB_C.buffer.FACTOR;
        if (!queue.get_first(
                [&](const TabNEntry& e) { return rt::clip(e.CONCEPTO.str()) == concept_code; }))
            return;
        long position = queue.pointer();
        GLO.W_CCOSTO = queue.buffer.CCOSTO.str();
        GLO.TBW = queue.buffer.N_PRESTAMO.str();
        GLO.W_HRS_LIQ = 0;
        const long last = queue.records() < GLO.N_NVN ? queue.records() : GLO.N_NVN;
        while (position <= last) {
            queue.get(position);
            TabNEntry novelty = queue.buffer;
            GLO.W_HRS_LIQ += novelty.HORAS;
            // A novelty without its own percentage takes the concept factor's surcharge.
            if (novelty.PORCENTAJE <= 0 && factor > 0) novelty.PORCENTAJE = (factor - 1) * 100;
            if (novelty.PORCENTAJE <= 0) novelty.PORCENTAJE = 0;
            if (debugging())
                debug(" Novedad " + num(static_cast<double>(position)) + " horas " +
                      num(novelty.HORAS) + " porcentaje " + num(novelty.PORCENTAJE));
            const bool has_next = position + 1 <= last;
            TabNEntry next;
            if (has_next) next = queue.entry(position + 1);
            const bool next_is_ours = has_next && rt::clip(next.CONCEPTO.str()) == concept_code;
            const bool closes = individual || !next_is_ours ||
                                next.CCOSTO.clip() != GLO.W_CCOSTO.clip() ||
                                next.N_PRESTAMO.clip() != loan_of(GLO.TBW.str());
            if (closes) {
                queue.buffer = novelty;
                REINICIA_LIQ();
                if (has_next) {
                    GLO.W_CCOSTO = next.CCOSTO.str();
                    GLO.TBW = next.N_PRESTAMO.str();
                }
            }
            if (!next_is_ours) break;
            ++position;
        }
    }

    void REINICIA_LIQ() {
        GLO.W_VLR_LIQ = 0;
        if (debugging())
            debug(" Linea horas " + num(GLO.W_HRS_LIQ) + " ccosto " + GLO.W_CCOSTO.clip() +
                  " desde " + trace_date(GLO.TAB_N.buffer.FECHA_INICIO_DATE) + " hasta " +
                  trace_date(GLO.TAB_N.buffer.FECHA_FINAL_DATE) + " porcentaje " +
                  num(GLO.TAB_N.buffer.PORCENTAJE));
        MVTLIQ();
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = 0;
    }

    void MVTLIQ() {
        if (!policy::restriction_lets_through()) {
            if (debugging()) debug(" Restriccion: no se graba " + GLO.STRING.str());
            return;
        }
        O_MVTLIQ();
        VALORICEBAS();
    }

    // The same hours at the hourly salary under the concept of "CptBAS".
    void VALORICEBAS() {
        if (GLO.W_HRS_LIQ <= 0) return;
        read_param(VALORICEBAS_, "ValoriceBAS");
        const std::string on = upper_clip(VALORICEBAS_.str());
        if (on.empty() || on == "N") return;
        read_param(CPTBAS, "CptBAS");
        if (CPTBAS.blank()) return;
        const std::string kept = GLO.TAB_C.buffer.CONCEPTO.str();
        GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
        GLO.TAB_C.buffer.CONCEPTO = CPTBAS.clip();
        if (GLO.W_VLR_LIQ > 0) O_MVTLIQ();
        GLO.TAB_C.buffer.CONCEPTO = kept;
    }
};

}  // namespace
}  // namespace worktime

void LQ037() {
    worktime::Lq037 procedure;
    procedure.run();
}
