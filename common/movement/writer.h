// The movement writer's working state, shared by its paths: the one-row path here and the
// distribution, novelty, teaching-load and devolution paths that end in the same row
// writer.
#pragma once

#include <array>
#include <cstddef>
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

// A copy of the employee's buffer taken from the calling thread's spare ones and given back
// to them when it ends (a writer entered again from inside one takes another).
class EmployeeCopy {
  public:
    EmployeeCopy();
    ~EmployeeCopy();
    EmployeeCopy(const EmployeeCopy&) = delete;
    EmployeeCopy& operator=(const EmployeeCopy&) = delete;
    // The employee's buffer into the copy, and back from it (nothing before the first keep).
    void keep();
    void put_back() const;

  private:
    std::unique_ptr<rt::BufferCopy> copy_;
    bool kept_ = false;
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

    // The employee as at entry, put back at the end: one of the thread's spare copies, so
    // that the copy of every row reuses the room of the last.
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
    // The row structure from the context (and a fresh copy of the employee).
    void CARGAR_ESTRUCTURA();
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
