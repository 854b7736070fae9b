// The movement writer's working state, shared by its paths: the one-row path here and the
// distribution, novelty, teaching-load and devolution paths that end in the same row
// writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

// The structure items a distribution share can carry, in the order of TemplateShare's
// items: area, cost centre, department, group, product, subgroup, section, company branch,
// location, project, level, trade, employee class, division, subdivision, union relation
// and labour relation.
inline constexpr std::size_t kShareItems = 17;

// One loaded share of the chosen distribution template: the code it goes to, its effective
// percentage and the structure items of its row.
struct TemplateShare {
    std::string CODIGODIST;
    double PORCENTAJE = 0;
    std::array<std::string, kShareItems> items;
};

// The employee's buffer as a line's writing found it, put back when the line is written. A
// path whose only change to the buffer is the line's cost centre keeps that field alone; a
// path that changes more, or whose callees may read or fetch the employee, keeps the whole
// buffer (one of the calling thread's spare copies, given back when this ends: a writer
// entered again from inside one takes another).
class EmployeeCopy {
  public:
    EmployeeCopy() = default;
    ~EmployeeCopy();
    EmployeeCopy(const EmployeeCopy&) = delete;
    EmployeeCopy& operator=(const EmployeeCopy&) = delete;
    // The whole buffer into the copy.
    void keep();
    // The cost centre only: until the put-back nothing else of the buffer may change
    // unless widen() is called first.
    void keep_cost_centre();
    // After keep_cost_centre(), the whole buffer as it stood then (the cost centre since
    // changed taken as it was kept); after keep() or before any keep, nothing.
    void widen();
    // The buffer back as kept (nothing before the first keep).
    void put_back() const;

  private:
    enum class Kept : std::uint8_t { Nothing, CostCentre, Whole };
    rt::BufferCopy& whole();
    std::unique_ptr<rt::BufferCopy> copy_;
    std::string cost_centre_;
    Kept kept_ = Kept::Nothing;
};

struct GrabMvto {
    // Switches read at entry (clipped and upper-cased).
    bool DEBUG = false;
    std::string LIQDISTRIB;
    std::string RSPTAVLR;
    std::string VERIFICAVAC;
    std::string NVNSINCNV;
    std::string FACTHRSCAT;
    std::string FECHANVN;
    std::string MNJTERCERO;
    std::string DISTRIZDV;
    bool DEBUGDIF = false;
    std::string MOVESTRUCTURA;

    // The row structure: where the amount of the next row belongs.
    rt::CString<21> CCOSTO, DPTO, AREA, OFICIO, GRUPO, SUBGRUPO, UBICACION, NIVEL, SECCION, SUC_CIA,
        DIVISION, SUBDIVISION, PROYECTO, PRODUCTO, CLASE_EMP, REL_LABORAL, REL_SINDICAL;
    rt::CString<5> TURNO, HORARIO;
    rt::CString<13> N_PRESTAMO;
    rt::CString<4> CUOTA_P;

    // The next row's hours, value and date; the result's totals and what the shares of a
    // distribution have left of them.
    double HORAS = 0;
    double VALOR = 0;
    rt::Date FECHA{};
    double HORAS_TOTAL = 0;
    double VALOR_TOTAL = 0;
    double HORAS_RESTO = 0;
    double VALOR_RESTO = 0;

    // The employee as at entry, put back at the end: the whole buffer on the paths that
    // change more of it than the line's cost centre (the novelty distribution's structure)
    // or call what may read or fetch the employee (the teaching loads, the health
    // distribution, the devolution's average); the cost centre alone on the others.
    EmployeeCopy EMP_COPIA;

    // The distribution template the last check chose (blank: none), its loaded shares, and
    // the rows the distribution wrote (the standard write adds its own row only at 0).
    std::string CnsDNOM;
    std::vector<TemplateShare> QDNOX;
    long distributed = 0;

    void run();
    void ENTRADA();
    // The row date and the totals, remainders and row values from the result.
    void load_totals();
    // The standard write: the row at the totals, spread by a template (or the health
    // distribution) when one applies, else written as one row.
    void grav_mlq();
    // The row structure from the context (and a fresh copy of the whole employee).
    void CARGAR_ESTRUCTURA();
    // The row structure from the context alone.
    void load_structure();
    // Writes one MLQ row from the working state; true when the row was added.
    bool crea_mlq();
    void moverotraestruc();
    void REDONDEAR_FILA();
    void CreaQmlq();
    // A statement the writer sent failed: traced with the employee, and counted.
    void ERROR_SQL(std::string_view statement);
    void debug(const std::string& line) const;
    bool debugging() const;
};

// What the writer did since the process started: rows added, rows the database refused
// and the value of those. The recording step takes a refused row's value out of the
// employee's running net.
struct WriteTally {
    long rows_written = 0;
    long rows_failed = 0;
    double value_failed = 0;
};
const WriteTally& write_tally();

// ---- The employee's novelties (novelties.cpp) ---------------------------------------------
// The novelties of the employee and period of the context that the distribution reads:
// ordinary ones (blank operation), of the agreement in agreement mode.
std::string novelty_filter();
// The condition " AND NVN.<item> = <code>" on the novelty's structure item that a template
// word names ("CCOSTO", "DEPTO", ..., "RELACIONSINDICAL"; any case); blank for another word.
std::string novelty_structure_condition(std::string_view index_word, std::string_view code);

// What the template check chose for the row, as the novelty distribution reads it.
struct TemplateChoice {
    std::string kind;        // the template's kind, clipped and upper-cased; blank: none
    std::string index_word;  // the structure word it distributes over, upper-cased
    std::string code;        // the code it belongs to, clipped
    std::string way;         // its way of distributing ("IGUAL", "DISTRIBUIR"), upper-cased
    std::vector<std::string> share_codes;  // the codes of its loaded shares, in order
};

// The novelty distribution over the template the check chose (the path "S" runs the
// check itself, then this).
void distribute_over_novelties(GrabMvto& w, const TemplateChoice& choice);

// ---- Distribution by structure (distribution.cpp) ------------------------------------------
// The template check: when templates apply to the concept ("Liq:CnsDNOM"), chooses the
// row's distribution template, leaves it in DNOM's buffer (cleared when none fits) and
// loads its shares into w.QDNOX with percentages that add up to 100. The choice is blank
// when no template was chosen by this check.
TemplateChoice check_template(GrabMvto& w);
// Spreads the row's totals (w.HORAS, w.VALOR) over the shares of the template the check
// chooses or, without one, over the cost centres of the employee's salary rows (the health
// distribution); false when it wrote no row, so that the caller writes the one row.
bool distribute_by_template(GrabMvto& w);
// True when the distribution template last selected (DNOM's buffer) is indexed by cost
// centre.
bool template_indexed_by_cost_centre();

// ---- The writer's other paths (novelties.cpp, balances.cpp) ----------------------------------
// One row per group of the employee's reported novelties of the concept.
void distribute_over_novelties(GrabMvto& w);
// One row per subject of an hour-lecture salary.
void distribute_over_teaching_loads(GrabMvto& w);
// The observation of the novelty matching the row (blank: none).
std::string novelty_observation(GrabMvto& w);
// Links the row in MLQ's buffer to the pending novelty it comes from.
void link_pending_novelty(GrabMvto& w);
// The outstanding balance of the loan, saving or aid of the row in MLQ's buffer.
double line_balance(GrabMvto& w);
// Adds the devolution row of the concept, when it has one.
void record_devolution(GrabMvto& w);

}  // namespace movement
