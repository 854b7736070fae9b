// The provision posting's post phase: each base group of the queued lines completed to the
// month where asked, its base and contribution rounded and spread back over its lines, and
// every queued line written to the accounting movement.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/salary.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/weplo.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;
namespace {

// The key of a base group's lines: employee, voucher, side and concept, upper-cased.
std::string group_key(const std::string& employee, const std::string& voucher,
                      const std::string& side, const std::string& concept_code) {
    const char sep = '\x01';
    return up(employee) + sep + up(voucher) + sep + up(side) + sep + up(concept_code);
}

}  // namespace

void PrvCcoSm::fetch_employee(const std::string& code) {
    const std::string key = rt::clip(code);
    if (post_employee.held && post_employee.code == key) {
        EMP.restore(post_employee.row);
        rt::clear_error();
        return;
    }
    post_employee.held = false;
    rt::OpenedHere e(EMP);
    EMP.clear();
    EMP.EMPLEADO = key;
    if (!EMP.get(EMP.EMPLLAVE)) {
        // Not found (or not read): read again when asked again, as before.
        EMP.clear();
        rt::clear_error();
        return;
    }
    post_employee = {key, EMP.snapshot(), true};
}

void PrvCcoSm::sort_queue() {
    // The lookups' keys point into the groups and lines: gone before they move.
    qbas_index.clear();
    qmcnn_index.clear();
    // In key order, groups of one key in queue order, sorted in place.
    for (std::size_t i = 0; i < QBAS.size(); ++i) QBAS[i].seq = static_cast<std::uint32_t>(i);
    std::sort(QBAS.begin(), QBAS.end(), [](const BaseGroup& a, const BaseGroup& b) {
        using G = BaseGroup;
        for (G::Part p : {G::kEmployee, G::kVoucher, G::kSide, G::kConcept, G::kAccount}) {
            const int c = a.part(p).compare(b.part(p));
            if (c != 0) return c < 0;
        }
        return a.seq < b.seq;
    });
    for (std::size_t i = 0; i < QMCNN.size(); ++i) QMCNN[i].seq = static_cast<std::uint32_t>(i);
    std::sort(QMCNN.begin(), QMCNN.end(), [](const QueuedLine& a, const QueuedLine& b) {
        using L = QueuedLine;
        for (L::Part p :
             {L::kEmployee, L::kYear, L::kMonth, L::kVoucher, L::kSide, L::kConcept, L::kAccount}) {
            const int c = a.part(p).compare(b.part(p));
            if (c != 0) return c < 0;
        }
        return a.seq < b.seq;
    });
}

void PrvCcoSm::PROCESA_QMCNN() {
    // The last employee's queue joins the others'.
    if (!put_away_queue()) return;
    dbg(" PROCESA_QMCNN LOC:TIPPROC " + rt::clip(TIPPROC) + " RECORDS(QBAS) " +
        std::to_string(queued_groups) + " RECORDS(QMCNN) " + std::to_string(queued_lines));
    if (up(TIPPROC) == "P") return;
    trace_line(" ");
    trace_line(" ------------------------------------------------------------------------");
    trace_line(" inicio GRABA_MCN RECORDS(QMCNN) " + std::to_string(queued_lines) +
               " Ferto:DistriZDV " + up(opt("Ferto:DistriZDV")));
    if (queued_lines > 0 && line_file.error().empty() && queue_file.error().empty() &&
        begin_writes()) {
        // Employee by employee in code order, as the whole queue sorted would give them:
        // his groups rounded, then his lines written.
        std::vector<const std::string*> employees;
        employees.reserve(employee_queues.size());
        for (const auto& kept : employee_queues) employees.push_back(&kept.first);
        std::sort(employees.begin(), employees.end(),
                  [](const std::string* a, const std::string* b) { return *a < *b; });
        // On a server the whole lines wait to be added together (insert_line); what still
        // waits is added when the phase ends, before anything after it is written.
        struct SentAtTheEnd {
            rt::HeldRows& held;
            ~SentAtTheEnd() { held.send(); }
        } sent_at_the_end{held_lines};
        // The groups and lines take each employee's row as read inside the run's write
        // transaction.
        post_employee.held = false;
        std::vector<std::string> codes;
        codes.reserve(employees.size());
        for (const std::string* employee : employees) codes.push_back(*employee);
        employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, std::move(codes));
        struct Forget {
            employee_rows::EmployeeRowsAhead*& pass;
            ~Forget() { pass = nullptr; }
        } forget{post_ahead};
        post_ahead = &ahead;
        post_ahead_at = 0;
        for (const std::string* employee : employees) {
            if (!take_queue(*employee)) break;
            sort_queue();
            round_groups();
            const bool written = GRABA_MCN();
            // Done with: dropped, not put away again.
            QMCNN.clear();
            QBAS.clear();
            queue_held = false;
            ++post_ahead_at;
            if (!written) break;
        }
        current_group = nullptr;
        group_lines.clear();
    }
    // Nothing of the queue is read again.
    QMCNN.clear();
    QBAS.clear();
    queue_held = false;
    dbg(" Despues de GRABA_MCN vervaca# " + std::to_string(vervaca));
    AJUSTE_VAC();
}

void PrvCcoSm::round_groups() {
    group_lines.clear();
    const std::string debug_employee = rt::clip(DEBUGEMP);
    // The rounding reads the month's records and the employee alone: the lines held wait on.
    struct Passing {
        rt::HeldRows& held;
        ~Passing() { held.let_statements_pass(false); }
    } passing{held_lines};
    held_lines.let_statements_pass(true);
    if (post_ahead) post_ahead->before(post_ahead_at);
    for (BaseGroup& b : QBAS) {
        const std::string employee(b.employee());
        if (!debug_employee.empty()) DEBUG = debug_employee == employee ? 1 : 0;
        fetch_employee(employee);
        if (b.BASE_TOT < 0) continue;
        Fact = O_FACTOR(EMP.JORNADA.clip());
        MINFIJ = 0;
        CONTADIAS = 0;
        DISTRIBUIR_MES(b);
        BASEROUND = BASEORG = b.BASE_TOT;
        LOC_DIAS_AMA = 0;
        current_group = &b;
        REDONDEAR_BASE();
        b.BASE_TOT = BASEROUND;
        BASE_TOT = b.BASE_TOT;
        porcetaje = b.PORCENTAJE;
        REDONDEAR_APORTE();
        VALOR_TT = Vlr_Cta;
        GLO.DESCRIP = " Grabando registro MCN por Cola ";
        TOSK::MOD.NMBTRB = employee + " " + rt::num_text(BASEROUND);
        BUSCAR_QMCNN(b);
    }
    current_group = nullptr;
    group_lines.clear();
}

void PrvCcoSm::DISTRIBUIR_MES(BaseGroup& b) {
    if (up(ControlSem) != "M") return;
    auto n = std::find_if(QNOM.begin(), QNOM.end(), [](const MonthNom& m) {
        return m.TIPO_NOM == EMP.TIPO_NOM.clip() && m.CLASE_NOM == EMP.CLASE_NOM.clip();
    });
    if (n == QNOM.end()) return;
    const double missing = 30.0 - static_cast<double>(n->DIASLAB);
    const EmpbEntry* s = daily_salary(EMP.EMPLEADO.clip());
    if (!s) return;
    dbg(" INICIO DISTRIBUIR_MES EMPLEADO " + EMP.EMPLEADO.clip() + " " + rt::num_text(b.BASE_TOT) +
        " " + rt::num_text(missing) + " " + std::to_string(n->DIASLAB) + " " +
        rt::num_text(s->SALARIOD));
    if (n->DIASLAB <= 0 || s->SALARIOD <= 0) return;
    b.BASE_TOT += s->SALARIOD * missing;
}

void PrvCcoSm::BUSCAR_QMCNN(BaseGroup& b) {
    long cns = 0;
    if (group_lines.empty()) {
        for (std::size_t i = 0; i < QMCNN.size(); ++i) {
            const QueuedLine& q = QMCNN[i];
            group_lines[group_key(std::string(q.employee()), std::string(q.voucher()),
                                  std::string(q.side()), std::string(q.concept_code()))]
                .push_back(i);
        }
    }
    using G = BaseGroup;
    auto lines = group_lines.find(
        group_key(std::string(b.part(G::kEmployee)), std::string(b.part(G::kVoucher)),
                  std::string(b.part(G::kSide)), std::string(b.part(G::kConcept))));
    if (lines == group_lines.end()) return;
    for (std::size_t i : lines->second) {
        QueuedLine& q = QMCNN[i];
        if (!b.account().empty() && q.account() != b.account()) continue;
        if (BASE_TOT <= 0 && VALOR_TT <= 0) {
            q.VALOR = 0;
            continue;
        }
        const bool normal = !(b.DEVENGADO > 0 && (b.TIPO_CCF == 1 || b.TIPO_CCF == 2));
        ++cns;
        if (CONTADIAS == 0) {
            q.NDIAS = DIAS_LAB;
            q.VALOR_CREE = b.DEVENGADO;
            CONTADIAS = 1;
        }
        if (cns == b.NRO_REG) {
            // The last line takes what is left of the base and the contribution.
            if (!(BASE_TOT > 0)) continue;
            q.BASE = BASE_TOT;
            q.VALOR = VALOR_TT;
        } else {
            // A group of base 0 spreads nothing: its lines keep their own bases.
            const double share = BASEORG != 0 ? q.BASE / BASEORG : 0;
            q.BASE = rt::round_to(BASEORG * share, 1);
            BASE_TOT -= q.BASE;
            porcetaje = q.PORCENTAJE;
            Vlr_Cta = rt::round_to(q.BASE * porcetaje / 100 - 0.0000001, 1);
            q.VALOR = Vlr_Cta;
            VALOR_TT -= Vlr_Cta;
        }
        if (!normal && TOPECREE > b.BASICO && TOPECREE > b.DEVENGADO) {
            q.BASE = 0;
            q.VALOR = 0;
        }
    }
}

bool PrvCcoSm::GRABA_MCN() {
    if (QMCNN.empty()) return true;
    // The run's transaction, begun once (the earlier posting deleted in it first).
    if (!line_file.error().empty() || !begin_writes()) return false;
    const std::string mode = up(opt("Ferto:DistriZDV"));
    const std::string debug_employee = rt::clip(DEBUGEMP);
    std::string branch;
    for (const QueuedLine& q : QMCNN) {
        if (cancel.asked()) {
            write_failed = true;
            return false;
        }
        if (!restore_queued(q, &branch)) return false;
        const rt::RecordSnapshot row = MCN.snapshot();
        const std::string employee = MCN.EMPLEADO.clip();
        {
            // The employee's read cannot see the lines held: they wait on.
            struct Passing {
                rt::HeldRows& held;
                ~Passing() { held.let_statements_pass(false); }
            } passing{held_lines};
            held_lines.let_statements_pass(true);
            fetch_employee(employee);
        }
        if (!debug_employee.empty()) DEBUG = debug_employee == employee ? 1 : 0;
        MCN.restore(row);
        MCN.BASE = q.BASE;
        MCN.VALOR = q.VALOR;
        MCN.NDIAS = q.NDIAS;
        MCN.VALOR_CREE = q.VALOR_CREE;
        if (MCN.BASE < 0) continue;
        const std::string where = up(MCN.IND_CCO.str());
        bool split = false;
        if (mode == "SUCURSAL") {
            if (where == "NO") MCN.SUCURSAL = " ";
            if (where == "PARTICULAR") MCN.SUCURSAL = branch;
            if (where == "EMPLEADO") MCN.SUCURSAL = EMP.SUC_CIA.clip();
            split = where == "MOVIMIENTO";
        } else if (mode == "MULTIPLEESTEMP" || mode == "MULTIPLEESTCTA") {
            split = true;
        }
        if (split) {
            // A split line's shares are written one by one, after the lines held before it.
            held_lines.send();
            if (held_refused) return false;
            BUSCA_CCU_distribuir();
            if (write_failed) return false;
            // The shares were written in its place.
            if (!CnsDNOM.empty()) continue;
        }
        MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
        IGUALA_MCN_IDTERCERO_nIT();
        if (MCN.PRODUCTO.clip().empty()) MCN.PRODUCTO = EMP.PRODUCTO.clip();
        MCN.CNSVORN = WEP.ID_WEB;
        if (!insert_line(true)) return false;
        dbg("ROUTINE GRABA_MCN ADD MCN EMPLEADO " + employee + " " + MCN.CONCEPTO.clip() + " " +
            MCN.TIPO.clip() + " " + rt::num_text(MCN.BASE) + " " + rt::num_text(MCN.VALOR) + " " +
            MCN.COD_CONTABLE.clip() + " " + MCN.COMPROBANTE.clip());
    }
    return true;
}

void PrvCcoSm::IGUALA_MCN_IDTERCERO_nIT() {
    const std::string doc = rt::clip(opt("Tosk:ContDocto"));
    if (doc == "S") MCN.IDTERCERO = MCN.NIT.str();
}

void PrvCcoSm::AGREGAR_QCBTE() {
    const std::string v = MCN.COMPROBANTE.clip();
    auto at = std::lower_bound(QCBTE.begin(), QCBTE.end(), v);
    if (at == QCBTE.end() || *at != v) QCBTE.insert(at, v);
}

}  // namespace DEMLA
