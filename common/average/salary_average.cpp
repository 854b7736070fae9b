// The salary average over periods: which payroll periods fall in the range, the sum of
// the employee's accumulations of those periods for the grouping's concepts, the per-row
// adjustments (proration, excess over ordinary pay, vacations), the vacations paid
// outside the range's periods, the one-statement route over ACU and CAD, the most recent
// accumulation of the zero-percentage concepts, the period of a re-liquidated settlement,
// and the detail file of the average-salary report.
#include <sys/file.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/average.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/params_kept.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/emr.h"
#include "data/tables/hsl.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vld.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/queue.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Switches are compared clipped and upper-cased.
std::string up_average_salary_average(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// As rt::upper_equals(rt::clip_view(s), v), v in capitals: a text of ASCII bytes is
// compared here, one with any other byte by the runtime (a letter may fold to another length).
inline bool is(std::string_view s, std::string_view v) {
    std::size_t e = s.size();
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    bool same = e == v.size();
    for (std::size_t i = 0; i < e; ++i) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) >= 0x80) return rt::upper_equals(s.substr(0, e), v);
        if (same && (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != v[i])
            same = false;
    }
    return same;
}
// The average's named parameters. Nothing after them reads VSV's buffer (nothing outside the
// named parameters' own reads does), so they are read as site parameters: LEERVSV's value
// without restoring VSV's buffer each time.
thread_local params::SiteParameter va_fantg_switch("O_salproVaFantg",
                                                   "Validar Fecha de Antiguedad del Empleado",
                                                   "Alfanumerica", "");
thread_local params::SiteParameter carga_acu_switch("liq:CargaAcu", "Cargar Acumulados",
                                                    "Alfanumerica", "N");
thread_local params::SiteParameter fil_cpr_switch("O_salproFilCPR", "Filtrar Cpr por Menor Igual ?",
                                                  "Alfanumerica", "N");
thread_local params::SiteParameter motor_switch("Lorve:Motor", "Motor de Base de datos Utilizado",
                                                "Alfanumerica", "MSSQL");
thread_local params::SiteParameter sal_funcion_switch("SYS:O_SalFuncion",
                                                      "Utilizar funcio Salario Promedio",
                                                      "Alfanumerica", "N");
thread_local params::SiteParameter format_fecha_switch("Sys:FormatFecha",
                                                       "Formato Fecha Mssql=@D12 Oracle=@D10",
                                                       "Alfanumerica", "@D12");
thread_local params::SiteParameter cpto_prom_switch("Kotre:CptoProm", "Concepto de Promedio",
                                                    "Alfanumerico", "");

// The average's site parameters' answers for the calls that follow while the thread's kept
// reads stand as they were (params::kept_answers_stamp()), in the same process and year: then
// each read would give its kept answer again, clearing the error state, and so does this.
// The process and year are compared once a call (nothing a call reaches changes them).
struct SiteAnswers {
    std::string process, year;
    std::uint64_t context = 0;  // moves when the process or the year did
    // Compares the process and year with the answers'; a new context when they moved.
    void check() {
        if (context != 0 && WEP.PROCESO.str() == process && GLO.ANO.str() == year) return;
        process = WEP.PROCESO.str();
        year = GLO.ANO.str();
        ++context;
    }
};
thread_local SiteAnswers site_answers;
class KeptSiteAnswer {
  public:
    explicit KeptSiteAnswer(params::SiteParameter& p) : parameter_(p) {}
    // The parameter's value; site_answers checked in this call.
    const std::string& value() {
        if (stamp_ != 0 && context_ == site_answers.context &&
            stamp_ == params::kept_answers_stamp()) {
            rt::clear_error();
            return value_;
        }
        value_ = parameter_.value();
        stamp_ = parameter_.kept() ? params::kept_answers_stamp() : 0;
        context_ = site_answers.context;
        return value_;
    }

  private:
    params::SiteParameter& parameter_;
    std::uint64_t stamp_ = 0;  // 0: the last answer was not kept
    std::uint64_t context_ = 0;
    std::string value_;
};
thread_local KeptSiteAnswer va_fantg_answer(va_fantg_switch), carga_acu_answer(carga_acu_switch),
    fil_cpr_answer(fil_cpr_switch), motor_answer(motor_switch),
    sal_funcion_answer(sal_funcion_switch), format_fecha_answer(format_fecha_switch),
    cpto_prom_answer(cpto_prom_switch);

// The current concept's variables the average reads, each once per concept while its
// answer is the same for every employee.
enum ConceptSwitch : std::size_t {
    kDebugAll,
    kDebugTime,
    kCtrolFch,
    kAllDebug,
    kDebugEmp,
    kDebugEmpTime,
    kVaFantg,
    kRevTodPrd,
    kSinNom,
    kAbierto,
    kFilPorAno,
    kRevExceso,
    kSoloMes,
    kCtrolDef,
    kTipCld,
    kMnjCptoVac,
    kCptoVac,
    kZeros,
    kDias,
    kAjustHrs
};
thread_local ConceptSwitches concept_switches({
    "DebugAll",       "Liq:DebugTime",    "O_salproCtrolFch",  "All:Debug",
    "DebugEmp",       "DebugEmpTime",     "O_salproVaFantg",   "O_salproRevTodPrd",
    "O_salproSinNom", "O_salproAbierto",  "O_salproFilporAno", "O_prom:RevExceso",
    "O_prom:SoloMes", "O_salproCtrolDef", "TipCldProrreteo",   "O_Prom:MnjCptoVAC",
    "O_Prom:CptoVAC", "O_salproZeros",    "O_salproDias",      "AjustHrsACU",
});

// A switch's text as a field of N characters holds it, but for the padding (every use of it
// clips it): cut at N characters, kept in place (a character of UTF-8 is at most four bytes;
// a cut text longer than that, of stray continuation bytes, in a text of its own).
template <std::size_t N>
struct SwitchText {
    char bytes[4 * N];
    std::size_t size = 0;
    std::string longer;
    bool is_longer = false;
    SwitchText& operator=(std::string_view v) {
        // No more bytes than N are no more characters: nothing to cut.
        if (v.size() > N) v = rt::first_chars(v, N);
        is_longer = v.size() > sizeof bytes;
        if (is_longer) {
            longer.assign(v);
        } else {
            size = v.size();
            if (size > 0) std::memmove(bytes, v.data(), size);
        }
        return *this;
    }
    std::string_view str() const {
        return is_longer ? std::string_view(longer) : std::string_view(bytes, size);
    }
    operator std::string_view() const { return str(); }
    bool blank() const { return rt::clip_view(str()).empty(); }
    std::string clip() const { return std::string(rt::clip_view(str())); }
};

// A text of the row being added: a copy of its own, or seen where the row is kept (the
// employee's accumulations cache, while the walk over it adds the row).
struct RowText {
    std::string own;
    std::string_view v;
    RowText& operator=(std::string_view s) {
        own.assign(s);
        v = own;
        return *this;
    }
    void see(std::string_view s) { v = s; }
    operator std::string_view() const { return v; }
    bool empty() const { return v.empty(); }
    std::string text() const { return std::string(v); }
};
// Joined to the trace lines' texts as its characters.
std::string operator+(std::string a, const RowText& b) {
    a += b.v;
    return a;
}
std::string operator+(const char* a, const RowText& b) {
    return std::string(a) + b;
}

// A switch's text read as a number: blank reads 0, as the runtime reads it.
double number_of(std::string_view v) {
    return rt::clip_view(v).empty() ? 0 : rt::to_number(v);
}
// Whether a comes before b joined to c, as texts compare.
bool less_than_joined(std::string_view a, std::string_view b, std::string_view c) {
    const std::size_t n = std::min(a.size(), b.size());
    if (const int r = a.substr(0, n).compare(b.substr(0, n)); r != 0) return r < 0;
    if (a.size() <= b.size()) return a.size() < b.size() || !c.empty();
    return a.substr(b.size()) < c;
}

std::string two_digits_average_salary_average(double n) {
    return rt::format_number(n, "@N02");
}
// A month's text as two_digits_average_salary_average(to_number(mes)) writes it: one or two
// digits (blanks around them allowed) zero-filled without the picture routine, anything else
// through it.
void two_digit_month_into(std::string& out, std::string_view mes) {
    const std::size_t first = mes.find_first_not_of(' '), last = mes.find_last_not_of(' ');
    const std::string_view d =
        first == std::string_view::npos ? std::string_view() : mes.substr(first, last - first + 1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (d.size() == 1 && digit(d[0])) {
        out += '0';
        out += d[0];
    } else if (d.size() == 2 && digit(d[0]) && digit(d[1])) {
        out += d;
    } else {
        out += two_digits_average_salary_average(rt::to_number(mes));
    }
}
std::string num_average_salary_average(double v) {
    return rt::num_text(v);
}
// The longest line of the detail file.
constexpr std::size_t kDetailLineWidth = 5000;

// A selected payroll period.
struct QcprlEntry {
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PRD;
    rt::String<4> TIPO_NOM;
    rt::String<4> CLASE_NOM;
    rt::Date F_INI;
    rt::Date F_FIN;
    std::uint8_t PRORRATEO = 0;  // 1: the period is prorated
};

// A concept of the grouping (also the zero-percentage ones, in a queue of their own).
struct QcadlEntry {
    rt::String<4> CONCEPTO;  // clipped and upper-cased
    rt::String<1> SIGNO;
    double PORCENT = 0;
};

// A payroll type and class the employee has accumulations in.
struct QnomEntry {
    rt::String<4> TIPO_NOM;
    rt::String<4> CLASE_NOM;
};

bool period_less(const QcprlEntry& a, const QcprlEntry& b) {
    if (int c = rt::compare_text(a.ANO, b.ANO)) return c < 0;
    if (int c = rt::compare_text(a.MES, b.MES)) return c < 0;
    if (int c = rt::compare_text(a.PRD, b.PRD)) return c < 0;
    if (int c = rt::compare_text(a.TIPO_NOM, b.TIPO_NOM)) return c < 0;
    return rt::compare_text(a.CLASE_NOM, b.CLASE_NOM) < 0;
}
bool concept_less(const QcadlEntry& a, const QcadlEntry& b) {
    return rt::compare_text(a.CONCEPTO, b.CONCEPTO) < 0;
}

// A period offered to the selection, from the run's cache or from CPR: its texts clipped,
// seen where they are kept (the cache's entry, or a period read from CPR).
struct Candidate {
    std::string_view ANO, MES, PERIODO, TIPO_NOM, CLASE_NOM, TIPOPERIODO, MES_CONTABLE;
    rt::Date F_INI, F_FIN;
    bool cached = false;
};

// A period read from CPR, kept for the selection.
struct CprPeriod {
    std::string ANO, MES, PERIODO, TIPO_NOM, CLASE_NOM, TIPOPERIODO, MES_CONTABLE;
    rt::Date F_INI, F_FIN;
};

// The switches of the selection, folded once per call (the selection changes none of them).
struct SelectionSwitches {
    std::string rule;                  // up(VA_FANTG)
    bool by_accounting_month = false;  // rule "MC": the range is not asked
    std::string tipo, clase;           // up(TIPO_NOM), up(CLASE_NOM)
    bool sin_nom = false, fil_por_ano = false, rev_tod_prd = false, fil_cpr_n = false,
         solo_mes = false, ctrol_def = false;
    std::string_view filtro_ano;  // FILTRO_ANO clipped
};

// What an average worked out from the run's grouping cache (GLO.QCAD) and period cache
// (GLO.QCPR) for one call's inputs, kept for the next call with the same ones while the
// cache it came from has not changed since: a grouping's concepts, or the periods selected.
// A call with other inputs, or after any change of the cache, works them out again.
template <class Key, class Value>
class KeptFromCache {
  public:
    const Value* find(const Key& key) const {
        for (const Kept& k : kept_) {
            if (k.key == key) return &k.value;
        }
        return nullptr;
    }
    // The first kept whose key `same` says is the call's.
    template <class Same>
    const Value* find_if(Same same) const {
        for (const Kept& k : kept_) {
            if (same(k.key)) return &k.value;
        }
        return nullptr;
    }
    void keep(Key key, Value value) {
        // Beyond a bound (another window or grouping for every call) they are forgotten.
        if (kept_.size() >= kBound) kept_.clear();
        kept_.push_back({std::move(key), std::move(value)});
    }

  private:
    static constexpr std::size_t kBound = 64;
    struct Kept {
        Key key;
        Value value;
    };
    std::vector<Kept> kept_;
};

// A grouping's concepts: the call's grouping and the cache's state.
struct GroupingKey {
    rt::QueueGeneration cache;
    std::string grouping;
    bool operator==(const GroupingKey&) const = default;
};
// Each concept code the month's sums meet numbered once for the thread (a code clipped, as a
// grouping keeps it, or clipped and upper-cased, as the accumulations' index takes a row's): two
// codes are the same text when their numbers are the same. The codes are the concepts'.
struct ConceptNumbers {
    std::unordered_map<std::string, std::uint32_t> numbers;
    std::uint32_t of(std::string code) {
        const auto next = static_cast<std::uint32_t>(numbers.size());
        return numbers.try_emplace(std::move(code), next).first->second;
    }
};
ConceptNumbers& concept_numbers() {
    thread_local ConceptNumbers numbers;
    return numbers;
}
// A set of concept numbers, a bit each.
struct ConceptBits {
    std::vector<std::uint64_t> bits;
    bool made = false;
    void add(std::uint32_t n) {
        if (n / 64 >= bits.size()) bits.resize(n / 64 + 1, 0);
        bits[n / 64] |= std::uint64_t{1} << (n % 64);
    }
    bool has(std::uint32_t n) const {
        return n / 64 < bits.size() && ((bits[n / 64] >> (n % 64)) & 1) != 0;
    }
};
struct GroupingKept {
    rt::Queue<QcadlEntry> concepts, zero_percent;
    bool visited = false;  // a concept was visited: the lookups left the error state clear
    // Its concepts' numbers, set the first time a summation over the accumulations cache
    // finds the grouping kept (nothing changes the kept concepts).
    mutable ConceptBits numbers{};
};

// The periods selected from the cache: the cache's state and everything the selection reads
// (what a rule does not read is left at its blank, so that employees alike share it).
struct PeriodsKey {
    rt::QueueGeneration cache;
    rt::Date from, to;
    std::string rule, tipo, clase;
    bool sin_nom = false, rev_tod_prd = false, fil_cpr_n = false, solo_mes = false,
         deferred = false;
    std::vector<std::pair<std::string, std::string>> payrolls;  // QNOM, with sin_nom
    rt::Date seniority{};     // the rules that read the seniority date
    bool retired = false;     // rule "FR": the employee's state is "R"
    bool settlement = false;  // rule "R": a settlement's concept
    rt::Date retirement{};    // rule "R": the retirement as the rule takes it
    bool operator==(const PeriodsKey&) const = default;
};
// A selected period's clipped texts, for the summation's lookups of the rows' periods.
struct SelectedPeriodTexts {
    std::string_view ano, mes, prd, tipo, clase;
};
struct PeriodsKept {
    rt::Queue<QcprlEntry> periods;
    bool looked_up = false;    // a period was looked up: the lookups left the error state clear
    std::uint64_t serial = 0;  // this selection's own number (never 0), for what rows keep of it
    // The periods' keys, seen where the periods are kept, made the first time a summation
    // looks periods up in them (nothing changes the kept periods).
    mutable std::vector<SelectedPeriodTexts> keys{};
};
// The keys stay where the periods are while kept selections are added (moved, not copied).
static_assert(std::is_nothrow_move_constructible_v<PeriodsKept>);

// Where each concept's rows stand in the employee's accumulations cache (GLO.QACU), by the
// concept clipped and upper-cased, in the cache's order: made again whenever the cache
// changed since (no queue has the generation of a default one).
// A row's texts clipped, made the first time a call of this cache reaches the row: the
// month's calls of one employee walk the same rows again and again. The texts are seen where
// the cache holds them: a cache that changes is indexed again before any of them is read.
struct AccumulationKey {
    bool made = false;
    std::string_view ano, mes, prd, tipo, clase, concept_code;
    std::string month;  // the year and the month in two digits, as the cache's first is
    // Whether the month is before the cache's first, for the first month numbered `held_for`.
    std::uint64_t held_for = 0;
    bool before_held = false;
    // The row's period among a kept selection's (its place, 0 when none), for the selection
    // numbered `position_for`.
    std::uint64_t position_for = 0;
    long position = 0;
};
struct AccumulationsByConcept {
    rt::QueueGeneration cache;
    // Each row's concept clipped and upper-cased, by its number (ConceptNumbers), by the row's
    // place in the cache.
    std::vector<std::uint32_t> concepts;
    std::vector<AccumulationKey> keys;  // by the row's place in the cache
    // The cache's first month (GLO.ACUANOINI and GLO.ACUMESINI clipped) and its number.
    std::string held;
    std::uint64_t held_number = 0;
};
AccumulationsByConcept& accumulations_by_concept() {
    thread_local AccumulationsByConcept index;
    const rt::QueueGeneration now = GLO.QACU.generation();
    if (!(index.cache == now)) {
        ConceptNumbers& numbers = concept_numbers();
        const std::vector<QacuEntry>& entries = GLO.QACU.entries();
        index.concepts.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            index.concepts[i] = numbers.of(rt::upper(rt::clip_view(entries[i].CONCEPTO.str())));
        }
        index.keys.assign(entries.size(), AccumulationKey{});
        index.cache = now;
    }
    return index;
}
AccumulationKey& accumulation_key(AccumulationsByConcept& index,
                                  const std::vector<QacuEntry>& entries, std::size_t i) {
    AccumulationKey& k = index.keys[i];
    if (!k.made) {
        const QacuEntry& e = entries[i];
        k.ano = rt::clip_view(e.ANO.str());
        k.mes = rt::clip_view(e.MES.str());
        k.prd = rt::clip_view(e.PERIODO.str());
        k.tipo = rt::clip_view(e.TIPO_NOM.str());
        k.clase = rt::clip_view(e.CLASE_NOM.str());
        k.concept_code = rt::clip_view(e.CONCEPTO.str());
        k.month = k.ano;
        two_digit_month_into(k.month, e.MES.str());
        k.made = true;
    }
    return k;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// The first of entries kept elsewhere that matches, the error state as a queue's own lookup
// leaves it; null when none does.
template <typename Entries, typename Match>
const typename Entries::value_type* first_kept(const Entries& entries, const Match& match) {
    for (const auto& e : entries) {
        if (match(e)) {
            rt::clear_error();
            return &e;
        }
    }
    rt::set_error(rt::kRecordNotFound);
    return nullptr;
}

// As a queue's get_first over entries kept elsewhere: the first that matches goes into the
// queue's buffer.
template <typename Queue, typename Entries, typename Match>
bool kept_first(Queue& queue, const Entries& entries, const Match& match) {
    const auto* e = first_kept(entries, match);
    if (e) queue.buffer = *e;
    return e != nullptr;
}

struct SalPro {
    // ---- Arguments ----------------------------------------------------------------------
    std::string AGRUPACION, EMPLEADO, TIPO_NOM, CLASE_NOM;
    rt::Date F_INICIAL, F_FINAL;
    std::uint8_t TIPO = 0, TIPO_PASADO = 0, SILENCIO = 0, OTRA_MONEDA = 0, DEBUG_PASADO = 0;

    // ---- Working state ------------------------------------------------------------------
    rt::Queue<QcprlEntry> QCPRL;
    // The periods a call with the same inputs selected, seen where they are kept: QCPRL then
    // holds its buffer only. None: QCPRL holds them.
    const PeriodsKept* periods_kept = nullptr;
    const std::vector<QcprlEntry>& periods() const {
        return periods_kept ? periods_kept->periods.entries() : QCPRL.entries();
    }
    // The period a lookup found last, seen where the kept periods are (nothing changes them
    // while the call runs); null: QCPRL's buffer holds it. period() is what QCPRL's buffer
    // would hold had the lookup copied it there.
    const QcprlEntry* period_in_hand = nullptr;
    const QcprlEntry& period() const { return period_in_hand ? *period_in_hand : QCPRL.buffer; }
    // QCPRL's buffer made to hold period(), for what reads or writes the buffer itself.
    void settle_period() {
        if (!period_in_hand) return;
        QCPRL.buffer = *period_in_hand;
        period_in_hand = nullptr;
    }
    // As QCPRL.get(pos) over the periods.
    bool get_period(long pos) {
        if (!periods_kept) {
            settle_period();
            return QCPRL.get(pos);
        }
        const std::vector<QcprlEntry>& p = periods_kept->periods.entries();
        if (pos < 1 || pos > static_cast<long>(p.size())) {
            rt::set_error(rt::kNoRecordAvailable);
            return false;
        }
        period_in_hand = &p[static_cast<std::size_t>(pos - 1)];
        rt::clear_error();
        return true;
    }
    // The position (1-based) of the first kept period with these clipped texts; 0 when none.
    long period_position(std::string_view a, std::string_view m, std::string_view p,
                         std::string_view t, std::string_view c) const {
        for (std::size_t i = 0; i < period_keys.size(); ++i) {
            const SelectedPeriodTexts& k = period_keys[i];
            if (k.prd == p && k.mes == m && k.ano == a && k.tipo == t && k.clase == c) {
                return static_cast<long>(i) + 1;
            }
        }
        return 0;
    }
    // The periods' clipped texts while the summation looks periods up (the periods do not
    // change meanwhile): the kept periods' own, or QCPRL's in own_period_keys; empty otherwise.
    std::span<const SelectedPeriodTexts> period_keys;
    std::vector<SelectedPeriodTexts> own_period_keys;
    bool period_looked_up = false;  // the selection looked a period up in QCPRL
    rt::Queue<QcadlEntry> QCADL;
    rt::Queue<QcadlEntry> QCADZ;
    // The grouping's concepts kept from the run's grouping cache, seen where they are kept: QCADL
    // and QCADZ then hold their buffers only. None: QCADL and QCADZ hold them.
    const GroupingKept* concepts_kept = nullptr;
    const std::vector<QcadlEntry>& concepts() const {
        return concepts_kept ? concepts_kept->concepts.entries() : QCADL.entries();
    }
    const std::vector<QcadlEntry>& zero_percent_concepts() const {
        return concepts_kept ? concepts_kept->zero_percent.entries() : QCADZ.entries();
    }
    // The key QCADL's concepts were kept under in the run's grouping cache; none when they were
    // read otherwise.
    std::optional<GroupingKey> grouping_kept;
    rt::Queue<QnomEntry> QNOM;
    double VALOR_TOTAL = 0, HORAS_TOTAL = 0;
    // The row being added: its amounts, its key, its novelty stamps, its signed amounts.
    double ROW_VALOR = 0, ROW_HORAS = 0;
    RowText ROW_EMPLEADO, ROW_ANO, ROW_MES, ROW_PRD, ROW_TIPO, ROW_CLASE, ROW_CPTO;
    rt::DateTime ROW_INICIO, ROW_FINAL;
    double SIGNED_VALOR = 0, SIGNED_HORAS = 0;
    bool ROW_HAS_PERIOD = false;  // false for a row kept by the year filter alone
    // The row's period (1-based in QCPRL) when the walk already found it; 0: looked up.
    long ROW_PERIOD = 0;
    // The switches each row of the summation asks, folded once as it starts (nothing
    // changes them meanwhile).
    bool rows_by_start = false, rows_every = false;  // O_salproCtrolFch, O_salproSinNom "S"
    std::string rows_rule, rows_excess;              // up(VA_FANTG), up(REV_EXCESO)
    bool EXCESO_SW = false;                          // the excess review asked by the call's kind
    double SALARIO_HORA = 0;
    SwitchText<4> FILTRO_ANO;
    bool REPORTE = false;  // the detail file of the average-salary report is written
    std::string SQL;       // the statement being sent
    std::uint8_t DEBUG = 0, DEBUG_ALL = 0;
    // The SQL text concatenation, for the statements over the tables.
    static std::string operador() { return rt::clip(GLO.DRIVERPEGAR.str()); }

    // ---- Switches, read once at the start -------------------------------------------------
    SwitchText<4> CARGA_ACU, SIN_NOM, REV_TOD_PRD, ABIERTO, VA_FANTG, REV_EXCESO, SAL_FUNCION,
        CPTO_PROM, FIL_CPR;
    SwitchText<5> CTROL_FCH, FIL_POR_ANO, SOLO_MES, CTROL_DEF;
    SwitchText<20> DEBUG_EMP, MOTOR;
    SwitchText<10> FORMATO;  // the date picture of the installation (not of SQL literals)
    double DEBUG_ALL_SW = 0, DEBUG_TIME = 0, DEBUG_EMP_TIME = 0;
    std::optional<std::string> TIP_CLD;  // "TipCldProrreteo", read at the first proration

    // ---- Proration, excess and vacations ----------------------------------------------------
    std::int32_t DIAS_TOTALES = 0, DIAS_PRORRATEO = 0;
    std::int32_t VAC_DIAS = 0, VAC_HORAS = 0, VAC_ENCONTRADA = 0;
    SwitchText<5> MNJ_CPTO_VAC, CPTO_VAC;
    SwitchText<4> BASICO;

    // ---- Tables opened here, and the detail file --------------------------------------------
    std::optional<rt::OpenedHere> cpr_guard, cad_guard, lqe_guard, lqd_guard, emr_guard;
    std::unique_ptr<std::FILE, FileCloser> report;
    rt::Time started;
    std::set<std::string> zero_divisions;  // each traced once per call

    // ---- Helpers --------------------------------------------------------------------------
    void dbg(const std::string& text) const {
        if (DEBUG) trace_line(text);
    }
    void timing(const char* stage) const {
        if (DEBUG && DEBUG_EMP_TIME != 0) {
            trace_line(std::string(" O_SALPRO TIEMPO ") + stage + " " +
                       rt::format_time(rt::clock_now(), "@T4") + " EMPLEADO " + EMPLEADO);
        }
    }
    // A date in a statement takes the database's one form whatever FORMATO says: the
    // picture formats dates for people, and a literal in any other form would compare
    // wrongly with every stored date.
    static std::string date_literal(rt::Date d) { return FNSQLFMT(rt::sql_date_text(d)); }
    // A quotient whose divisor can be 0: then 0, and one trace line per divisor and call.
    double divide(double n, double d, const char* what) {
        if (d != 0) return n / d;
        if (zero_divisions.insert(what).second) {
            trace_line(std::string(" O_SALPRO DIVISION POR CERO ") + what + " EMPLEADO " +
                       EMPLEADO + " CONCEPTO " + TBC.CONCEPTO.clip());
        }
        return 0;
    }
    std::string cpt_var(std::string_view concept_code, const char* variable) const {
        return VARCPTGEN(concept_code, "No", "No", variable);
    }
    // The concept's answers kept, found once for the call (null: none kept): nothing the call
    // does loads the concept variables again.
    const ConceptSwitches::Concept* kept_switches = nullptr;
    unsigned long long kept_switches_at = 0;
    const std::string& var(ConceptSwitch which) const {
        if (kept_switches && kept_switches->settled[which] &&
            concept_switches.forgotten() == kept_switches_at) {
            return kept_switches->values[which];
        }
        return concept_switches.value(TBC.CONCEPTO, which);
    }
    bool send(rt::Table& t, const std::string& statement) {
        SQL = statement;
        if (t.send_sql(SQL)) return true;
        web_aware_sql_failure(SQL);
        return false;
    }
    bool agreement_mode() const { return rt::to_number(GLO.IND_CONVENIO) == 1; }
    bool sql_route() const { return is(SAL_FUNCION, "S") || is(SAL_FUNCION, "C"); }
    bool find_period(std::string_view ano, std::string_view mes, std::string_view prd,
                     std::string_view tipo, std::string_view clase) {
        if (!period_keys.empty()) {
            // The summation's lookups: the same first match as the walk below, on the
            // entries' clipped texts taken once.
            const std::string_view a = rt::clip_view(ano), m = rt::clip_view(mes),
                                   p = rt::clip_view(prd), t = rt::clip_view(tipo),
                                   c = rt::clip_view(clase);
            if (const long pos = period_position(a, m, p, t, c)) return get_period(pos);
            rt::set_error(rt::kRecordNotFound);
            return false;
        }
        const auto match = [&](const QcprlEntry& e) {
            // The period first: the rows of one call mostly differ by it.
            return e.PRD == prd && e.MES == mes && e.ANO == ano && e.TIPO_NOM == tipo &&
                   e.CLASE_NOM == clase;
        };
        if (!periods_kept) {
            settle_period();
            return QCPRL.get_first(match);
        }
        // The period found held in hand, not copied.
        const QcprlEntry* found = first_kept(periods_kept->periods.entries(), match);
        if (found) period_in_hand = found;
        return found != nullptr;
    }
    // The grouping's concepts are kept upper-cased and clipped: the code is compared
    // upper-cased without making the upper-cased text.
    bool find_concept(std::string_view concept_code) {
        const std::string_view code = rt::clip_view(concept_code);
        const auto match = [&](const QcadlEntry& e) {
            return rt::upper_equals(code, rt::clip_view(e.CONCEPTO.str()));
        };
        if (!concepts_kept) return QCADL.get_first(match);
        return kept_first(QCADL, concepts_kept->concepts.entries(), match);
    }

    // ---- The call ---------------------------------------------------------------------------
    double run() {
        // The agreement is forgotten unless agreements are in use or kept from outside.
        if (rt::to_number(GLO.IND_CONVENIO) == 0 && GLO.QPTOI.buffer.CODIGO.blank()) {
            GLO.CONVENIO = "";
        }
        kept_switches = concept_switches.kept(TBC.CONCEPTO);
        kept_switches_at = concept_switches.forgotten();
        READ_START_SWITCHES();
        QUIET();
        // The tables the caches stand for, when the caches are empty.
        cpr_guard.emplace(CPR, GLO.QCPR.records() == 0);
        cad_guard.emplace(CAD, GLO.QCAD.records() == 0);
        // Hours per day and kind. The hours are the employee's payroll type's: the row in
        // the buffer serves when it is that type, else the type is read.
        const bool other_type =
            !rt::same_upper(rt::clip_view(TNM.TIPO_NOM.str()), rt::clip_view(EMP.TIPO_NOM.str()));
        TNM.HRS_DIA = O_CALCHRSDIA(EMP.TIPO_NOM, other_type ? "1" : "0", "O_SALpro", 1);
        if (TIPO == 3) {
            TIPO = 0;
            EXCESO_SW = true;
        }
        CACHE_REACH();
        READ_SWITCHES();
        OPEN_REPORT();
        if (EXCESO_SW) REV_EXCESO = "";
        if (is(FIL_POR_ANO, "S")) {
            const long y_from = rt::year_of(F_INICIAL), y_to = rt::year_of(F_FINAL);
            FILTRO_ANO = rt::num_text(y_from != y_to ? y_to : y_from);
        }
        if (is(REV_EXCESO, "S")) ORDINARY_HOURLY_SALARY();
        if (VA_FANTG.blank()) {
            VA_FANTG = va_fantg_answer.value();
        }
        if (is(VA_FANTG, "S")) {
            lqe_guard.emplace(LQE);
            lqd_guard.emplace(LQD);
            emr_guard.emplace(EMR);
        }
        INI_PROCESO();
        BUSACAR_LQE_ORIG();
        // What this call opened it closes.
        QCPRL.free();
        cpr_guard.reset();
        QCADL.free();
        QCADZ.free();
        cad_guard.reset();
        lqe_guard.reset();
        lqd_guard.reset();
        emr_guard.reset();
        CLOSING_LINES();
        report.reset();
        if (TIPO != 0) {
            AJUSTE_HORAS();
            return HORAS_TOTAL;
        }
        return VALOR_TOTAL;
    }

    // The cache switch and the trace switches.
    void READ_START_SWITCHES() {
        site_answers.check();
        DEBUG = DEBUG_PASADO;
        CARGA_ACU = carga_acu_answer.value();
        DEBUG_ALL_SW = number_of(var(kDebugAll));
        DEBUG_TIME = number_of(var(kDebugTime));
        // The clock is read only for the lines that tell the times.
        const bool timed = DEBUG != 0 || DEBUG_ALL_SW != 0 || DEBUG_TIME != 0;
        if (timed) started = rt::clock_now();
        CTROL_FCH = var(kCtrolFch);
        if (DEBUG_ALL_SW != 0) {
            trace_line(" INICIA O_SALPRO HORA INICIAL " + rt::format_time(started, "@T4") +
                       " Records(GLO:QCPR) " + rt::num_text(GLO.QCPR.records()) +
                       " Records(GLO:QCAD) " + rt::num_text(GLO.QCAD.records()) +
                       " Records(GLO:QACU) " + rt::num_text(GLO.QACU.records()) +
                       " O_salproCtrolFch " + CTROL_FCH.clip());
        }
        // Without the caches every later step reads the tables.
        if (is(CARGA_ACU, "N")) {
            GLO.QCPR.free();
            GLO.QCAD.free();
            GLO.QACU.free();
        }
        FIL_CPR = fil_cpr_answer.value();
        if (DEBUG == 0) {
            DEBUG = static_cast<std::uint8_t>(number_of(var(kAllDebug)));
            if (DEBUG != 0) DEBUG_ALL = 1;
        }
        if (DEBUG == 2) DEBUG_ALL = 1;
        DEBUG_EMP = var(kDebugEmp);
        DEBUG_EMP_TIME = number_of(var(kDebugEmpTime));
        if (!DEBUG_EMP.blank()) {
            DEBUG = 0;
            DEBUG_ALL = 0;
            if (up_average_salary_average(DEBUG_EMP) == up_average_salary_average(EMP.EMPLEADO)) {
                DEBUG = 1;
                DEBUG_ALL = 1;
            }
        }
        if (DEBUG && !timed) started = rt::clock_now();
        if (DEBUG) {
            trace_line("");
            trace_line("********* Entrando funcion O_SALPRO ***************** AGRUPACION " +
                       AGRUPACION + " EMPLEADO " + EMPLEADO + " DEL " + trace_date(F_INICIAL) +
                       " AL " + trace_date(F_FINAL) + " TIPO " + rt::num_text(TIPO_PASADO) +
                       " TBC:Concepto " + TBC.CONCEPTO.clip());
        }
    }
    // The message switch, read once per process and shared with the movement base by dates.
    void QUIET() {
        if (periods_message_quiet("O_salproMensaje", "Ver Mensaje de O_salpor")) SILENCIO = 1;
    }

    // A cache that does not reach back to the start of the range is dropped.
    void CACHE_REACH() {
        if (is(CARGA_ACU, "N")) return;
        // The month (1 to 12) in two digits, as the picture routine writes it.
        const long m = rt::month_of(F_INICIAL);
        std::string first = rt::num_text(rt::year_of(F_INICIAL));
        first += static_cast<char>('0' + m / 10);
        first += static_cast<char>('0' + m % 10);
        const std::string_view held_year = rt::clip_view(GLO.ACUANOINI.str()),
                               held_month = rt::clip_view(GLO.ACUMESINI.str());
        if (less_than_joined(first, held_year, held_month)) {
            const std::string held = std::string(held_year) + std::string(held_month);
            GLO.QACU.free();
            trace_line(" ******* OJO o_salpro ACU INI  " + first + " ACU FIN " + held);
            trace_line(" SE LBERO LA COLA DE ACUMULADOS POR CONCEPTO " + TBC.CONCEPTO.clip());
        }
    }

    // The switches of the period selection, the summation and the adjustments.
    void READ_SWITCHES() {
        VA_FANTG = var(kVaFantg);
        REV_TOD_PRD = var(kRevTodPrd);
        SIN_NOM = var(kSinNom);
        ABIERTO = var(kAbierto);
        MOTOR = motor_answer.value();
        FIL_POR_ANO = var(kFilPorAno);
        REV_EXCESO = var(kRevExceso);
        SOLO_MES = var(kSoloMes);
        SAL_FUNCION = sal_funcion_answer.value();
        FORMATO = GLO.FORMATFECHA.str();
        if (FORMATO.blank()) {
            FORMATO = format_fecha_answer.value();
        }
        CPTO_PROM = cpto_prom_answer.value();
        CTROL_DEF = var(kCtrolDef);
    }

    // The detail file of the average-salary report, for the report's concept only.
    void OPEN_REPORT() {
        REPORTE = false;
        if (CPTO_PROM.blank() || rt::clip(GLO.STRING.str()) != "RptO_salpro91" ||
            CPTO_PROM.clip() != TBC.CONCEPTO.clip()) {
            return;
        }
        REPORTE = true;
        const std::string name = rt::clip(WEP.TMPFILE.str());
        report.reset(std::fopen(name.c_str(), "a+"));
        if (!report) {
            rt::set_error(rt::kFileSystemError, "no se pudo abrir " + name);
            write_stop(" O_SALPRO no se pudo abrir el archivo del reporte " + name);
            REPORTE = false;
            return;
        }
        // Others may read the file while it is being written, not write to it.
        (void)flock(fileno(report.get()), LOCK_EX | LOCK_NB);
    }

    // The hourly salary of the salary change in force.
    void ORDINARY_HOURLY_SALARY() {
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.EMPLEADO = EMP.EMPLEADO.clip();
        HSL.F_AUMENTO = EMP.F_ULT_SALAR;
        const double salary = HSL.get(HSL.HSLLLAVE) ? HSL.SALARIO : 0;
        SALARIO_HORA = divide(salary, TNM.HRS_DIA * TNM.DIAS_P, "SALARIO POR HORA");
    }

    // The main pass.
    void INI_PROCESO() {
        CARGAR_AGRUPACION();
        if (concepts().empty()) {
            trace_line(" En O_salpro Para Empleado " + EMPLEADO + " Agrupacion " + AGRUPACION +
                       " sin conceptos - Revise en el concepto " + TBC.CONCEPTO.clip());
            return;
        }
        if (!sql_route()) {
            if (is(SIN_NOM, "S")) CARGA_NOMINAS_EMPLEADO();
            CARGAR_CPR();
            timing("CARGAR_CPR");
            if (periods().empty()) {
                if (SILENCIO == 0) {
                    trace_line(" Para Empleado " + EMPLEADO + " Periodos no encontrados " +
                               " Revise calendarios DEL " + trace_date(F_INICIAL) + " AL " +
                               trace_date(F_FINAL) + " en el concepto " + TBC.CONCEPTO.clip());
                }
            } else {
                SUMA_QCPRL();
                timing("SUMA_QCPRL");
            }
        }
        VERVAC();
        if (sql_route()) FUNCION_SQL();
        COLAS_ZERO();
    }

    // ---- The grouping -----------------------------------------------------------------------
    void add_concept(std::string_view concept_code, std::string_view sign, double percent) {
        QcadlEntry e;
        e.CONCEPTO = up_average_salary_average(concept_code);
        e.SIGNO = sign;
        e.PORCENT = percent;
        if (QCADL.get_first([&](const QcadlEntry& x) { return x.CONCEPTO == e.CONCEPTO; })) {
            return;
        }
        QCADL.buffer = e;
        QCADL.add_sorted(concept_less);
        if (percent == 0) {
            QCADZ.buffer = e;
            QCADZ.add_sorted(concept_less);
        }
    }

    void CARGAR_AGRUPACION() {
        QCADL.free();
        QCADZ.free();
        concepts_kept = nullptr;
        grouping_kept.reset();
        const bool from_cache = GLO.QCAD.records() > 0;
        thread_local KeptFromCache<GroupingKey, GroupingKept> kept;
        GroupingKey key;
        if (from_cache) {
            key = {GLO.QCAD.generation(), AGRUPACION};
            if (const GroupingKept* k = kept.find(key)) {
                // Seen where they are kept (nothing changes them while the call runs); the
                // buffer is read only after a lookup fills it.
                concepts_kept = k;
                if (k->visited) rt::clear_error();
                grouping_kept = key;
                return;
            }
        }
        std::string statement;
        bool visited = false;
        const bool sent = for_each_grouping_concept(
            AGRUPACION,
            [this, &visited](std::string_view c, std::string_view sign, double percent) {
                visited = true;
                add_concept(c, sign, percent);
            },
            statement);
        if (from_cache) {
            grouping_kept = key;
            kept.keep(std::move(key), {QCADL, QCADZ, visited});
            return;
        }
        SQL = statement;
        if (!sent) {
            web_aware_sql_failure(SQL);
            return;
        }
        dbg("--Records(qcadl) " + rt::num_text(QCADL.records()) + " Records(qcadz) " +
            rt::num_text(QCADZ.records()) + " AGRUPACION " + AGRUPACION);
    }

    // ---- Period selection -------------------------------------------------------------------
    void add_payroll(std::string_view tipo, std::string_view clase) {
        const std::string t = rt::clip(tipo), c = rt::clip(clase);
        if (t.empty() && c.empty()) {
            trace_line(" ERROR GRABA_QNOM NOMINA " + t + " " + c + " en blanco");
            return;
        }
        if (QNOM.get_first(
                [&](const QnomEntry& e) { return e.TIPO_NOM == t && e.CLASE_NOM == c; })) {
            return;
        }
        QNOM.buffer.TIPO_NOM = t;
        QNOM.buffer.CLASE_NOM = c;
        QNOM.add();
    }

    void CARGA_NOMINAS_EMPLEADO() {
        QNOM.free();
        if (GLO.QACU.records() > 0) {
            for (const QacuEntry& e : GLO.QACU.entries()) {
                // The marker of a cache loaded empty is no accumulation.
                if (e.ANO.clip() == kEmptyAccumulationsMarker && e.CONCEPTO.blank()) continue;
                add_payroll(e.TIPO_NOM, e.CLASE_NOM);
            }
            return;
        }
        rt::OpenedHere wdum(WDUM);
        if (send(WDUM,
                 " SELECT DISTINCT ACU.TIPO_NOM,ACU.CLASE_NOM FROM ACU  WHERE  ACU.F_P BETWEEN " +
                     date_literal(F_INICIAL) + " AND " + date_literal(F_FINAL) + " AND " +
                     " ACU.EMPLEADO = " + FNSQLFMT(EMPLEADO))) {
            while (WDUM.next()) add_payroll(WDUM.C1.str(), WDUM.C2.str());
        }
        if (QNOM.records() == 0) add_payroll(EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str());
    }

    // What the selection from the cache reads, for the periods kept from an earlier call.
    PeriodsKey periods_key(const SelectionSwitches& sw) const {
        PeriodsKey k;
        k.cache = GLO.QCPR.generation();
        k.from = F_INICIAL;
        k.to = F_FINAL;
        k.rule = sw.rule;
        k.sin_nom = sw.sin_nom;
        if (sw.sin_nom) {
            for (const QnomEntry& e : QNOM.entries()) {
                k.payrolls.emplace_back(e.TIPO_NOM.str(), e.CLASE_NOM.str());
            }
        } else {
            k.tipo = sw.tipo;
            k.clase = sw.clase;
        }
        k.rev_tod_prd = sw.rev_tod_prd;
        k.fil_cpr_n = sw.fil_cpr_n;
        k.solo_mes = sw.solo_mes;
        k.deferred = deferred(true, sw);
        const std::string& r = sw.rule;
        if (r == "S" || r == "F" || r == "FIC" || r == "NA" || r == "AMC" || r == "FA" ||
            r == "FR" || r == "NP") {
            k.seniority = EMP.F_ANTIGUEDAD;
        }
        if (r == "FR") k.retired = is(EMP.ESTADO, "R");
        if (r == "R") {
            k.settlement = !TBC.POL_DEF.blank();
            if (k.settlement) k.retirement = LQE.F_RETIRO - (is(VLD.F_RET_INCL, "S") ? 1 : 0);
        }
        return k;
    }

    // Whether `k` is the key periods_key would make for this call, compared where the call's
    // texts are, without making it.
    bool periods_key_is(const PeriodsKey& k) const {
        if (!(k.cache == GLO.QCPR.generation()) || k.from != F_INICIAL || k.to != F_FINAL) {
            return false;
        }
        if (!rt::upper_equals(rt::clip_view(VA_FANTG.str()), k.rule)) return false;
        const bool sin_nom = is(SIN_NOM, "S");
        if (k.sin_nom != sin_nom) return false;
        if (sin_nom) {
            const std::vector<QnomEntry>& payrolls = QNOM.entries();
            if (k.payrolls.size() != payrolls.size()) return false;
            for (std::size_t i = 0; i < payrolls.size(); ++i) {
                if (k.payrolls[i].first != payrolls[i].TIPO_NOM.str() ||
                    k.payrolls[i].second != payrolls[i].CLASE_NOM.str()) {
                    return false;
                }
            }
        } else if (!k.payrolls.empty() || !rt::upper_equals(rt::clip_view(TIPO_NOM), k.tipo) ||
                   !rt::upper_equals(rt::clip_view(CLASE_NOM), k.clase)) {
            return false;
        }
        if (k.rev_tod_prd != is(REV_TOD_PRD, "S") || k.fil_cpr_n != is(FIL_CPR, "N") ||
            k.solo_mes != is(SOLO_MES, "S")) {
            return false;
        }
        const bool deferred_now =
            is(CTROL_DEF, "S") && (!TBC.POL_DEF.blank() || !TBC.POL_CONSOL.blank());
        if (k.deferred != deferred_now) return false;
        const std::string_view r = k.rule;
        const bool by_seniority = r == "S" || r == "F" || r == "FIC" || r == "NA" || r == "AMC" ||
                                  r == "FA" || r == "FR" || r == "NP";
        if (k.seniority != (by_seniority ? EMP.F_ANTIGUEDAD : rt::Date{})) return false;
        if (k.retired != (r == "FR" && is(EMP.ESTADO, "R"))) return false;
        const bool settlement = r == "R" && !TBC.POL_DEF.blank();
        if (k.settlement != settlement) return false;
        const rt::Date retirement =
            settlement ? LQE.F_RETIRO - (is(VLD.F_RET_INCL, "S") ? 1 : 0) : rt::Date{};
        return k.retirement == retirement;
    }

    bool deferred(bool cached, const SelectionSwitches& sw) const {
        if (!sw.ctrol_def) return false;
        return !TBC.POL_DEF.blank() || (cached && !TBC.POL_CONSOL.blank());
    }

    static KeptFromCache<PeriodsKey, PeriodsKept>& kept_periods() {
        thread_local KeptFromCache<PeriodsKey, PeriodsKept> kept;
        return kept;
    }

    void CARGAR_CPR() {
        QCPRL.free();
        periods_kept = nullptr;
        const bool agreement = agreement_mode();
        if (agreement) GLO.QCPR.free();
        if (GLO.QCPR.records() > 0 && !DEBUG) {
            // The same inputs on the same cache select the same periods (and trace nothing
            // when not tracing): they are taken from the last such call.
            if (const PeriodsKept* k = kept_periods().find_if(
                    [this](const PeriodsKey& key) { return periods_key_is(key); })) {
                // Seen where they are kept (nothing changes them while the call runs); the
                // buffer is read only after a lookup fills it.
                periods_kept = k;
                if (k->looked_up) rt::clear_error();
                return;
            }
        }
        SelectionSwitches sw;
        sw.rule = up_average_salary_average(VA_FANTG);
        sw.by_accounting_month = sw.rule == "MC";
        sw.tipo = up_average_salary_average(TIPO_NOM);
        sw.clase = up_average_salary_average(CLASE_NOM);
        sw.sin_nom = is(SIN_NOM, "S");
        sw.fil_por_ano = is(FIL_POR_ANO, "S");
        sw.rev_tod_prd = is(REV_TOD_PRD, "S");
        sw.fil_cpr_n = is(FIL_CPR, "N");
        sw.solo_mes = is(SOLO_MES, "S");
        sw.ctrol_def = is(CTROL_DEF, "S");
        sw.filtro_ano = rt::clip_view(FILTRO_ANO.str());
        if (GLO.QCPR.records() > 0) {
            // Kept for the next call with the same inputs (found above).
            std::optional<PeriodsKey> key;
            if (!DEBUG) key = periods_key(sw);
            period_looked_up = false;
            // The selection adds to QCPRL only: the cache's entries stay where they are.
            for (const QcprEntry& e : GLO.QCPR.entries()) {
                // A period that ends before the range is left out at once, as the selection
                // would whatever else it holds (its checks only leave periods out).
                if (!sw.by_accounting_month && e.F_FIN < F_INICIAL) continue;
                SELECT_PERIOD({rt::clip_view(e.ANO.str()), rt::clip_view(e.MES.str()),
                               rt::clip_view(e.PERIODO.str()), rt::clip_view(e.TIPO_NOM.str()),
                               rt::clip_view(e.CLASE_NOM.str()), rt::clip_view(e.TIPOPERIODO.str()),
                               rt::clip_view(e.MES_CONTABLE.str()), e.F_INI, e.F_FIN, true},
                              sw);
            }
            if (key) {
                thread_local std::uint64_t serials = 0;
                kept_periods().keep(std::move(*key), {QCPRL, period_looked_up, ++serials});
            }
        } else {
            // In agreement mode the cache was dropped just now, with CPR left closed.
            rt::OpenedHere cpr(CPR);
            const std::string select =
                "Select CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO from CPR  WHERE";
            const std::string order = " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
            const std::string by_payroll = select + " CPR.TIPO_NOM  = " + FNSQLFMT(TIPO_NOM) +
                                           " AND " + "CPR.CLASE_NOM = " + FNSQLFMT(CLASE_NOM);
            std::string statement = by_payroll + " AND " + "CPR.ESTADO <> " + FNSQLFMT(" ") + order;
            if (!agreement) {
                if (is(SIN_NOM, "S")) {
                    statement = select + "  CPR.ESTADO <> " + FNSQLFMT(" ") + order;
                }
            } else {
                if (is(ABIERTO, "S")) statement = by_payroll + order;
                if (is(SIN_NOM, "S")) {
                    statement =
                        "Select CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO "
                        "from CPR " +
                        order;
                }
            }
            dbg(" CARGAR_CPR FILTRADO " + statement);
            if (send(CPR, statement)) {
                std::vector<CprPeriod> keys;
                while (CPR.next()) {
                    keys.push_back({CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip(),
                                    CPR.TIPO_NOM.clip(), CPR.CLASE_NOM.clip(), "", "", rt::no_date,
                                    rt::no_date});
                }
                std::vector<CprPeriod> found;
                for (CprPeriod& k : keys) {
                    if (!fetch_period_row(k.TIPO_NOM, k.CLASE_NOM, k.ANO, k.MES, k.PERIODO)) {
                        continue;
                    }
                    k.F_INI = CPR.F_INI;
                    k.F_FIN = CPR.F_FIN;
                    k.TIPOPERIODO = CPR.TIPOPERIODO.clip();
                    k.MES_CONTABLE = CPR.MES_CONTABLE.clip();
                    found.push_back(k);
                }
                for (const CprPeriod& k : found) {
                    SELECT_PERIOD({k.ANO, k.MES, k.PERIODO, k.TIPO_NOM, k.CLASE_NOM, k.TIPOPERIODO,
                                   k.MES_CONTABLE, k.F_INI, k.F_FIN, false},
                                  sw);
                }
            }
        }
        dbg(" FIN CARGAR_CPR Records(QCPRL) " + rt::num_text(QCPRL.records()) +
            " O_salproVaFantg " + VA_FANTG.clip());
    }

    void SELECT_PERIOD(const Candidate& c, const SelectionSwitches& sw) {
        const std::string& rule = sw.rule;
        const rt::Date F_INI = c.F_INI, F_FIN = c.F_FIN, ANT = EMP.F_ANTIGUEDAD;
        // Payroll type and class.
        if (sw.sin_nom) {
            const std::string t = up_average_salary_average(c.TIPO_NOM),
                              k = up_average_salary_average(c.CLASE_NOM);
            bool found = false;
            for (const QnomEntry& e : QNOM.entries()) {
                if (is(e.TIPO_NOM, t) && is(e.CLASE_NOM, k)) found = true;
            }
            if (!found) return;
        } else if (!is(c.TIPO_NOM, sw.tipo) || !is(c.CLASE_NOM, sw.clase)) {
            return;
        }
        // The kind folded is empty, "D" or another: only those are asked.
        const bool no_kind = rt::clip_view(c.TIPOPERIODO).empty();
        const bool kind_d = is(c.TIPOPERIODO, "D");
        // Year filter, on the periods read from CPR.
        if (!c.cached && sw.fil_por_ano && c.ANO != sw.filtro_ano) return;
        // Range.
        if (rule != "MC") {
            if (F_FIN < F_INICIAL) return;
            if (F_INI < F_INICIAL && !sw.rev_tod_prd && !no_kind) return;
            const bool overlaps = sw.fil_cpr_n ? (F_INICIAL < F_FIN && F_INI < F_FINAL)
                                               : (F_INICIAL <= F_FIN && F_INI <= F_FINAL);
            if (!overlaps && !deferred(c.cached, sw)) return;
        }
        // Month of the start of the range only.
        if (sw.solo_mes && rt::to_number(c.MES) != static_cast<double>(rt::month_of(F_INICIAL)))
            return;
        // The rule of the seniority date.
        std::uint8_t prorate = 0;
        const long year = static_cast<long>(rt::to_number(c.ANO));
        const long month = static_cast<long>(rt::to_number(c.MES));
        const bool month_of_from =
            year == rt::year_of(F_INICIAL) && month == rt::month_of(F_INICIAL);
        const bool month_of_ant = year == rt::year_of(ANT) && month == rt::month_of(ANT);
        if (rule == "S") {
            if (F_INI < ANT) prorate = 1;
        } else if (rule == "F") {
            if (F_INI < ANT) return;
        } else if (rule == "R") {
            if (!TBC.POL_DEF.blank()) {
                const rt::Date retiro = LQE.F_RETIRO - (is(VLD.F_RET_INCL, "S") ? 1 : 0);
                if (F_INI <= retiro && retiro <= F_FIN) prorate = 1;
            }
        } else if (rule == "FI" || rule == "D") {
            if (F_INI <= F_INICIAL && F_INICIAL <= F_FIN) prorate = 1;
        } else if (rule == "FIC") {
            if (month_of_from && month_of_ant && ANT < F_INI && ANT != F_INICIAL) prorate = 1;
        } else if (rule == "NA") {
            if (F_INI <= ANT && ANT <= F_FIN && !no_kind) return;
        } else if (rule == "AMC") {
            if (month_of_ant && month_of_from) prorate = 1;
        } else if (rule == "FA") {
            if (F_INI < ANT && kind_d) return;
        } else if (rule == "FR") {
            if (F_INI < ANT && !is(EMP.ESTADO, "R") && kind_d) return;
        } else if (rule == "DF") {
            if (kind_d) return;
        } else if (rule == "NP") {
            if (F_INI <= F_INICIAL && F_INICIAL <= F_FIN && (ANT < F_INI || ANT > F_FIN)) return;
        } else if (rule == "MC") {
            if (year != rt::year_of(F_INICIAL) ||
                rt::to_number(c.MES_CONTABLE) != static_cast<double>(rt::month_of(F_INICIAL))) {
                return;
            }
        }
        // Once per period: the first one stays.
        period_looked_up = true;
        if (find_period(c.ANO, c.MES, c.PERIODO, c.TIPO_NOM, c.CLASE_NOM)) return;
        settle_period();
        QcprlEntry& e = QCPRL.buffer;
        e = QcprlEntry{};
        e.ANO = c.ANO;
        e.MES = c.MES;
        e.PRD = c.PERIODO;
        e.TIPO_NOM = c.TIPO_NOM;
        e.CLASE_NOM = c.CLASE_NOM;
        e.F_INI = F_INI;
        e.F_FIN = F_FIN;
        e.PRORRATEO = prorate;
        QCPRL.add_sorted(period_less);
        if (DEBUG) {
            dbg(" ADD QCPRL " + std::string(c.ANO) + "-" + std::string(c.MES) + "-" +
                std::string(c.PERIODO) + " " + std::string(c.TIPO_NOM) + "/" +
                std::string(c.CLASE_NOM) + " DEL " + trace_date(F_INI) + " AL " +
                trace_date(F_FIN) + " PRORRATEO " + rt::num_text(prorate));
        }
    }

    // ---- Summation ------------------------------------------------------------------------
    void SUMA_QCPRL() {
        // The periods' keys for the rows' lookups, dropped when the summation ends.
        struct KeysKept {
            SalPro& s;
            explicit KeysKept(SalPro& p) : s(p) {
                std::vector<SelectedPeriodTexts>& keys =
                    s.periods_kept ? s.periods_kept->keys : s.own_period_keys;
                if (keys.empty()) {
                    keys.reserve(s.periods().size());
                    for (const QcprlEntry& e : s.periods()) {
                        keys.push_back({rt::clip_view(e.ANO.str()), rt::clip_view(e.MES.str()),
                                        rt::clip_view(e.PRD.str()), rt::clip_view(e.TIPO_NOM.str()),
                                        rt::clip_view(e.CLASE_NOM.str())});
                    }
                }
                s.period_keys = keys;
            }
            ~KeysKept() {
                s.period_keys = {};
                s.own_period_keys.clear();
            }
        } keys(*this);
        get_period(1);
        // The first period's year and month, for the reads of the tables.
        const auto lower = [this] { return period().ANO.clip() + period().MES.clip(); };
        rows_by_start = is(CTROL_FCH, "S");
        rows_every = is(SIN_NOM, "S");
        rows_rule = up_average_salary_average(VA_FANTG);
        rows_excess = up_average_salary_average(REV_EXCESO);
        if (agreement_mode()) {
            rt::OpenedHere mlq(MLQ);
            SUMA_CONVENIO(lower());
            dbg(" POR CONVENIO TOTALES HORAS " + num_average_salary_average(HORAS_TOTAL) +
                " VALORES " + num_average_salary_average(VALOR_TOTAL));
            return;
        }
        rt::OpenedHere acu(ACU, GLO.QACU.records() == 0);
        if (GLO.QACU.records() > 0) {
            SUMAACU();
        } else {
            TABLAACU(lower());
        }
        if (DEBUG) {
            dbg(" SUMA DE HORAS " + num_average_salary_average(HORAS_TOTAL));
            dbg(" SUMA DE VALORES " + num_average_salary_average(VALOR_TOTAL));
        }
    }

    void SUMAACU() {
        const std::string_view held_year = rt::clip_view(GLO.ACUANOINI.str()),
                               held_month = rt::clip_view(GLO.ACUMESINI.str());
        const bool every = is(SIN_NOM, "S");
        const bool by_start = is(CTROL_FCH, "S"), by_year = is(FIL_POR_ANO, "S");
        const std::string_view year_kept = rt::clip_view(FILTRO_ANO.str());
        std::string month_key;
        std::string held;
        if (DEBUG || period_keys.empty()) {
            held.assign(held_year);
            held.append(held_month);
        }
        // Rows of a month before the cache's first, or of a novelty begun before the range,
        // are passed over without a lookup, leaving the error state as it was.
        const auto passed_over = [&](const QacuEntry& e) {
            if (!every) {
                month_key.assign(rt::clip_view(e.ANO.str()));
                two_digit_month_into(month_key, e.MES.str());
                if (month_key < held) return true;
            }
            return !DEBUG && !period_keys.empty() && by_start &&
                   e.FECHA_INICIO_DATE > rt::no_date && e.FECHA_INICIO_DATE < F_INICIAL;
        };
        const std::vector<QacuEntry>& entries = GLO.QACU.entries();
        if (!DEBUG && !period_keys.empty()) {
            // Not tracing, a row of a concept outside the grouping only leaves the not-found
            // state of its lookups: the grouping's rows are reached by concept, in the cache's
            // order, and the state is the last looked-up row's as the whole walk leaves it.
            AccumulationsByConcept& index = accumulations_by_concept();
            const ConceptBits& grouping = grouping_concepts();
            // Whether the row's concept is one of the grouping's.
            const auto in_grouping = [&](std::size_t i) { return grouping.has(index.concepts[i]); };
            // The cache's first month, numbered again when it changes.
            if (index.held.size() != held_year.size() + held_month.size() ||
                std::string_view(index.held).substr(0, held_year.size()) != held_year ||
                std::string_view(index.held).substr(held_year.size()) != held_month) {
                index.held.assign(held_year);
                index.held.append(held_month);
                ++index.held_number;
            }
            // As passed_over, on the row's texts clipped once for the cache; whether its month
            // is before the first kept with it for that first month.
            const auto kept_passed_over = [&](std::size_t i) {
                if (!every) {
                    AccumulationKey& k = accumulation_key(index, entries, i);
                    if (k.held_for != index.held_number) {
                        k.before_held = k.month < index.held;
                        k.held_for = index.held_number;
                    }
                    if (k.before_held) return true;
                }
                const QacuEntry& e = entries[i];
                return by_start && e.FECHA_INICIO_DATE > rt::no_date &&
                       e.FECHA_INICIO_DATE < F_INICIAL;
            };
            std::size_t last_looked_up = entries.size();
            for (std::size_t i = entries.size(); i-- > 0;) {
                if (!kept_passed_over(i)) {
                    last_looked_up = i;
                    break;
                }
            }
            // A row whose period is not selected leaves the not-found state; it is set once for
            // a run of such rows, before the next row is added or at the end.
            bool not_found = false;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!in_grouping(i)) continue;
                // SUMAACU_ROW of a row of the grouping, not tracing.
                if (kept_passed_over(i)) continue;
                AccumulationKey& k = accumulation_key(index, entries, i);
                long position = 0;
                if (!(by_year && k.ano == year_kept)) {
                    // A kept selection's place of the row is kept with the row.
                    if (periods_kept && k.position_for == periods_kept->serial) {
                        position = k.position;
                    } else {
                        position = period_position(k.ano, k.mes, k.prd, k.tipo, k.clase);
                        if (periods_kept) {
                            k.position_for = periods_kept->serial;
                            k.position = position;
                        }
                    }
                }
                if (position == 0 && !(by_year && k.ano == year_kept)) {
                    not_found = true;
                    continue;
                }
                if (not_found) {
                    rt::set_error(rt::kRecordNotFound);
                    not_found = false;
                }
                const QacuEntry& e = entries[i];
                // Seen where the cache keeps them: nothing changes the cache while the row is
                // added.
                ROW_EMPLEADO.see(EMPLEADO);
                ROW_ANO.see(k.ano);
                ROW_MES.see(k.mes);
                ROW_PRD.see(k.prd);
                ROW_TIPO.see(k.tipo);
                ROW_CLASE.see(k.clase);
                ROW_CPTO.see(k.concept_code);
                ROW_VALOR = OTRA_MONEDA ? e.VALORMND : e.VALOR;
                ROW_HORAS = OTRA_MONEDA ? e.HORASMND : e.HORAS;
                ROW_INICIO = {e.FECHA_INICIO_DATE, e.FECHA_INICIO_TIME};
                ROW_FINAL = {e.FECHA_FINAL_DATE, e.FECHA_FINAL_TIME};
                ROW_PERIOD = position;
                SUMA_();
                ROW_PERIOD = 0;
            }
            if (not_found) rt::set_error(rt::kRecordNotFound);
            if (last_looked_up < entries.size() && !in_grouping(last_looked_up)) {
                rt::set_error(rt::kRecordNotFound);
            }
            return;
        }
        for (const QacuEntry& e : entries) {
            SUMAACU_ROW(e, passed_over, by_year, year_kept, false);
        }
    }

    // The numbers of the grouping's concepts: its rows of the accumulations cache are those of
    // these concepts.
    ConceptBits scratch_numbers;
    const ConceptBits& grouping_concepts() {
        ConceptNumbers& numbers = concept_numbers();
        const auto number = [&](ConceptBits& set, const std::vector<QcadlEntry>& of) {
            set.bits.clear();
            for (const QcadlEntry& c : of) set.add(numbers.of(rt::clip(c.CONCEPTO.str())));
            set.made = true;
        };
        if (concepts_kept) {
            if (!concepts_kept->numbers.made)
                number(concepts_kept->numbers, concepts_kept->concepts.entries());
            return concepts_kept->numbers;
        }
        number(scratch_numbers, concepts());
        return scratch_numbers;
    }

    // One row of the accumulations cache; `in_grouping` when its concept is known to be one
    // of the grouping's.
    template <class PassedOver>
    void SUMAACU_ROW(const QacuEntry& e, PassedOver& passed_over, bool by_year,
                     std::string_view year_kept, bool in_grouping) {
        const std::string_view ano = rt::clip_view(e.ANO.str());
        if (passed_over(e)) return;
        // A row the summation leaves out before anything else (a period not selected, a
        // concept outside the grouping) is left out here without being copied, with the
        // lookup's not-found state as the summation leaves it.
        if (!DEBUG && !period_keys.empty()) {
            if (!(by_year && ano == year_kept) &&
                period_position(ano, rt::clip_view(e.MES.str()), rt::clip_view(e.PERIODO.str()),
                                rt::clip_view(e.TIPO_NOM.str()),
                                rt::clip_view(e.CLASE_NOM.str())) == 0) {
                rt::set_error(rt::kRecordNotFound);
                return;
            }
            // A concept outside the grouping: the concept's lookup fails last whatever the
            // period's found, and the buffers it would fill are not read again.
            const std::string_view code = rt::clip_view(e.CONCEPTO.str());
            if (!in_grouping &&
                std::none_of(concepts().begin(), concepts().end(), [&](const QcadlEntry& c) {
                    return rt::upper_equals(code, rt::clip_view(c.CONCEPTO.str()));
                })) {
                rt::set_error(rt::kRecordNotFound);
                return;
            }
        }
        // Each field's clipped text into the row's kept strings, without a temporary.
        ROW_EMPLEADO = EMPLEADO;
        ROW_ANO = ano;
        ROW_MES = rt::clip_view(e.MES.str());
        ROW_PRD = rt::clip_view(e.PERIODO.str());
        ROW_TIPO = rt::clip_view(e.TIPO_NOM.str());
        ROW_CLASE = rt::clip_view(e.CLASE_NOM.str());
        ROW_CPTO = rt::clip_view(e.CONCEPTO.str());
        ROW_VALOR = OTRA_MONEDA ? e.VALORMND : e.VALOR;
        ROW_HORAS = OTRA_MONEDA ? e.HORASMND : e.HORAS;
        ROW_INICIO = {e.FECHA_INICIO_DATE, e.FECHA_INICIO_TIME};
        ROW_FINAL = {e.FECHA_FINAL_DATE, e.FECHA_FINAL_TIME};
        if (DEBUG) {
            dbg("2-.EN SUMA_ NOMINA QACU " + ROW_TIPO + " " + ROW_CLASE + " " + ROW_ANO + "-" +
                ROW_MES + "-" + ROW_PRD + " " + ROW_CPTO + " " +
                num_average_salary_average(ROW_VALOR) + " " +
                num_average_salary_average(ROW_HORAS));
        }
        SUMA_();
    }

    void TABLAACU(const std::string& lower) {
        std::string statement;
        if (is(SIN_NOM, "S")) {
            statement = " SELECT *  FROM ACU  WHERE  ACU.EMPLEADO = " + FNSQLFMT(EMPLEADO) +
                        " AND " + " ACU.ANO " + operador() + " ACU.MES >= " + FNSQLFMT(lower);
        } else {
            statement = "SELECT * FROM ACU  WHERE  ACU.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND " +
                        " ACU.TIPO_NOM  = " + FNSQLFMT(TIPO_NOM) + " AND " +
                        " ACU.CLASE_NOM = " + FNSQLFMT(CLASE_NOM) + " AND " + " ACU.ANO " +
                        operador() + " ACU.MES >= " + FNSQLFMT(lower);
        }
        statement += " ORDER BY ACU.ANO,ACU.MES,ACU.PERIODO,ACU.CONCEPTO";
        dbg("1-.EN SUMA_ NOMINA " + statement);
        if (!send(ACU, statement)) return;
        while (ACU.next()) {
            ROW_EMPLEADO = ACU.EMPLEADO.clip();
            ROW_ANO = ACU.ANO.clip();
            ROW_MES = ACU.MES.clip();
            ROW_PRD = ACU.PERIODO.clip();
            ROW_TIPO = ACU.TIPO_NOM.clip();
            ROW_CLASE = ACU.CLASE_NOM.clip();
            ROW_CPTO = ACU.CONCEPTO.clip();
            ROW_VALOR = OTRA_MONEDA ? ACU.VALORMND : ACU.VALOR;
            ROW_HORAS = OTRA_MONEDA ? ACU.HORASMND : ACU.HORAS;
            ROW_INICIO = ACU.FECHA_INICIO;
            ROW_FINAL = ACU.FECHA_FINAL;
            SUMA_();
        }
    }

    void SUMA_CONVENIO(const std::string& lower) {
        std::string statement =
            " SELECT MLQ.CNSMLQ FROM MLQ  WHERE  MLQ.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND ";
        if (!is(SIN_NOM, "S")) {
            statement += " MLQ.TIPO_NOM  = " + FNSQLFMT(TIPO_NOM) + " AND " +
                         " MLQ.CLASE_NOM = " + FNSQLFMT(CLASE_NOM) + " AND ";
        }
        statement += " MLQ.ANO " + operador() + " MLQ.MES >= " + FNSQLFMT(lower);
        statement += " AND " + std::string("MLQ.CONVENIO  = ") + FNSQLFMT(GLO.CONVENIO);
        if (EMPZ.CNSEMPZ > 0) {
            statement += " AND " + std::string("MLQ.CNSEMPZ   = ") +
                         FNSQLFMT(static_cast<long long>(EMPZ.CNSEMPZ));
        }
        statement += " ORDER BY MLQ.ANO,MLQ.MES,MLQ.PERIODO,MLQ.CONCEPTO";
        dbg("1-.EN SUMA_ NOMINA CONVENIO " + statement);
        if (!send(MLQ, statement)) return;
        std::vector<std::int32_t> ids;
        while (MLQ.next()) ids.push_back(MLQ.CNSMLQ);
        for (std::int32_t id : ids) {
            MLQ.clear();
            MLQ.CNSMLQ = id;
            if (!MLQ.get(MLQ.MLQLLAVE0)) continue;
            ROW_EMPLEADO = MLQ.EMPLEADO.clip();
            ROW_ANO = MLQ.ANO.clip();
            ROW_MES = MLQ.MES.clip();
            ROW_PRD = MLQ.PERIODO.clip();
            ROW_TIPO = MLQ.TIPO_NOM.clip();
            ROW_CLASE = MLQ.CLASE_NOM.clip();
            ROW_CPTO = MLQ.CONCEPTO.clip();
            // The movement has no other-currency amounts: the agreement route ignores it.
            ROW_VALOR = MLQ.VALOR;
            ROW_HORAS = MLQ.HORAS;
            ROW_INICIO = MLQ.FECHA_INICIO;
            ROW_FINAL = MLQ.FECHA_FINAL;
            SUMA_();
        }
    }

    // One accumulation row.
    void SUMA_() {
        // A novelty that began before the range.
        if (rows_by_start && ROW_INICIO.date > rt::no_date && ROW_INICIO.date < F_INICIAL) return;
        // Its period, by its place when the walk found it.
        ROW_HAS_PERIOD = ROW_PERIOD > 0
                             ? get_period(ROW_PERIOD)
                             : find_period(ROW_ANO, ROW_MES, ROW_PRD, ROW_TIPO, ROW_CLASE);
        if (!ROW_HAS_PERIOD) {
            if (!(is(FIL_POR_ANO, "S") && std::string_view(ROW_ANO) == FILTRO_ANO.clip())) return;
            // Kept by the year filter alone: no period dates to prorate by, and its payroll
            // is checked against the payroll the periods were selected for.
            period_in_hand = nullptr;
            QCPRL.buffer = QcprlEntry{};
            QCPRL.buffer.TIPO_NOM = TIPO_NOM;
            QCPRL.buffer.CLASE_NOM = CLASE_NOM;
        }
        // Its payroll (compared upper-cased, without making the upper-cased texts).
        if (!rows_every && !(ROW_TIPO.empty() && ROW_CLASE.empty()) &&
            (!rt::same_upper(rt::clip_view(ROW_TIPO), rt::clip_view(period().TIPO_NOM.str())) ||
             !rt::same_upper(rt::clip_view(ROW_CLASE), rt::clip_view(period().CLASE_NOM.str())))) {
            return;
        }
        // Its concept.
        if (!find_concept(ROW_CPTO)) return;
        if (DEBUG) {
            dbg("Sumando QCADL:CONCEPTO " + QCADL.buffer.CONCEPTO.clip() + " " + ROW_ANO + "-" +
                ROW_MES + "-" + ROW_PRD + " VALOR " + num_average_salary_average(ROW_VALOR) +
                " HORAS " + num_average_salary_average(ROW_HORAS));
        }
        // Adjustments.
        if (ROW_HAS_PERIOD) VERPRORRATEO();
        EXCESO();
        // Signed amounts.
        ADD_SIGNED();
        if (DEBUG) {
            dbg("**FINAL Concepto|" + QCADL.buffer.CONCEPTO.clip() + "|" +
                QCADL.buffer.SIGNO.clip() + "|" + num_average_salary_average(QCADL.buffer.PORCENT) +
                "|" + num_average_salary_average(ROW_VALOR) + "|" +
                num_average_salary_average(ROW_HORAS) + "|" +
                num_average_salary_average(SIGNED_VALOR) + "|" +
                num_average_salary_average(SIGNED_HORAS) + "|" +
                num_average_salary_average(VALOR_TOTAL) + "|" +
                num_average_salary_average(HORAS_TOTAL) + "|");
        }
        // The detail line; a zero or negative percentage is reported, the row counted all the same.
        if (REPORTE) CreaArchivo();
        if (QCADL.buffer.PORCENT <= 0) {
            trace_line("!!!!! ATENCION PORCENTAJE EN ZERO QCADL:CONCEPTO " +
                       QCADL.buffer.CONCEPTO.clip() + " QCADL:Signo " + QCADL.buffer.SIGNO.clip() +
                       " QCADL:Porcent " + num_average_salary_average(QCADL.buffer.PORCENT) +
                       " DE LA AGRUPACION  " + AGRUPACION);
        }
    }

    // The row's amounts with the concept's percentage and sign, into the totals.
    void ADD_SIGNED() {
        SIGNED_VALOR = ROW_VALOR * QCADL.buffer.PORCENT / 100;
        SIGNED_HORAS = ROW_HORAS * QCADL.buffer.PORCENT / 100;
        if (rt::clip_view(QCADL.buffer.SIGNO.str()) != "+") {
            SIGNED_VALOR = -SIGNED_VALOR;
            SIGNED_HORAS = -SIGNED_HORAS;
        }
        VALOR_TOTAL += SIGNED_VALOR;
        HORAS_TOTAL += SIGNED_HORAS;
    }

    // ---- Proration ---------------------------------------------------------------------------
    void VERPRORRATEO() {
        const std::string& rule = rows_rule;
        const QcprlEntry& p = period();
        // Each row asks: compared as a view, its size first.
        const std::string_view r = rows_rule;
        if (r == "S" || r == "R" || r == "FI" || r == "FIC" || r == "D" || r == "AMC") {
            TBC.PRORRATEO = p.PRORRATEO;
        }
        if (DEBUG) {
            dbg(" Inicia VERPRORRATEO  del Prorrateo del PERIODO " + p.ANO.clip() + "-" +
                p.MES.clip() + "-" + p.PRD.clip() + " TBC:PRORRATEO " +
                rt::num_text(TBC.PRORRATEO) + " O_salproVaFantg " + rule);
        }
        if (TBC.PRORRATEO == 0) return;
        if (!TIP_CLD) TIP_CLD = up_average_salary_average(var(kTipCld));
        DIAS_TOTALES = 0;
        DIAS_PRORRATEO = 0;
        if (rule == "S") {
            REINGRESOS();
            return;
        }
        if (rule == "R") {
            DIAS_RETIRO();
        } else if (rule == "FIC" || rule == "AMC") {
            DIAS_MES(rule);
        } else {
            DIAS_PERIODO(rule);
        }
        RECALCULA();
    }

    void RECALCULA() {
        if (DIAS_PRORRATEO <= 0 || DIAS_TOTALES <= 0) return;
        dbg(" Antes del Prorrateo del PERIODO VALOR " + num_average_salary_average(ROW_VALOR) +
            " HORAS " + num_average_salary_average(ROW_HORAS));
        dbg(" DIASPRORRATEO# " + rt::num_text(DIAS_PRORRATEO) + " DIASTOTALES# " +
            rt::num_text(DIAS_TOTALES));
        ROW_VALOR = ROW_VALOR * DIAS_PRORRATEO / DIAS_TOTALES;
        ROW_HORAS = ROW_HORAS * DIAS_PRORRATEO / DIAS_TOTALES;
        dbg(" EN RECALCULA EL PERIODO VALOR " + num_average_salary_average(ROW_VALOR) + " HORAS " +
            num_average_salary_average(ROW_HORAS));
    }

    void DIAS_PERIODO(const std::string& rule) {
        const rt::Date F_INI = period().F_INI, F_FIN = period().F_FIN, ANT = EMP.F_ANTIGUEDAD;
        if (rt::month_of(F_INI) != rt::month_of(F_FIN)) return;
        if (!(F_INI <= F_INICIAL && F_INICIAL <= F_FIN)) return;
        DIAS_TOTALES = F_FIN - F_INI + 1;
        if (rule == "D" && F_INI <= ANT && ANT <= F_FIN) DIAS_TOTALES = F_FIN - ANT + 1;
        if (DIAS_TOTALES <= 0) return;
        DIAS_PRORRATEO = F_FIN - F_INICIAL + 1;
        if (rule == "D" && F_INICIAL <= ANT && ANT <= F_FIN) DIAS_PRORRATEO = F_FIN - ANT + 1;
    }

    void DIAS_MES(const std::string& rule) {
        const rt::Date F_INI = period().F_INI, F_FIN = period().F_FIN;
        if (rt::month_of(F_INI) != rt::month_of(F_FIN)) return;
        const long month = rt::month_of(F_INICIAL), year = rt::year_of(F_INICIAL);
        rt::Date start = rt::make_date(month, 1, year);
        if (rule == "AMC" && EMP.F_ANTIGUEDAD > start) start = EMP.F_ANTIGUEDAD;
        const bool commercial = *TIP_CLD == "C";
        long last = O_LASTDAY(F_INICIAL);
        if (commercial && month != 2) last = 30;
        const rt::Date end = rt::make_date(month, last, year);
        long february = 0;
        if (rt::month_of(end) == 2 && commercial && rt::day_of(end) == rt::days_in_month(2, year)) {
            february = 30 - rt::day_of(end);
        }
        if (!(start <= F_INICIAL && F_INICIAL <= end)) return;
        DIAS_TOTALES = end - start + 1;
        if (DIAS_TOTALES <= 0) return;
        DIAS_PRORRATEO = static_cast<std::int32_t>(end + february - F_INICIAL + 1);
    }

    void DIAS_RETIRO() {
        const rt::Date F_INI = period().F_INI, F_FIN = period().F_FIN;
        DIAS_TOTALES = F_FIN - F_INI + 1;
        if (DIAS_TOTALES <= 0) return;
        const rt::Date retiro = LQE.F_RETIRO - (is(VLD.F_RET_INCL, "S") ? 1 : 0);
        if (F_INI <= retiro && retiro <= F_FIN) DIAS_PRORRATEO = F_FIN - retiro + 1;
    }

    // Rule "S": what a settlement of an earlier employment already paid in the period.
    void REINGRESOS() {
        const rt::Date F_INI = period().F_INI, F_FIN = period().F_FIN;
        double paid_value = 0, paid_hours = 0;
        if (rt::month_of(F_INI) == rt::month_of(F_FIN) && F_INI <= F_INICIAL &&
            F_INICIAL <= F_FIN) {
            rt::OpenedHere emr(EMR), lqd(LQD);
            if (send(EMR, "SELECT * FROM EMR  WHERE  EMR.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                              " ORDER BY EMR.F_ANTIGUEDAD")) {
                std::vector<rt::Date> retirements;
                while (EMR.next()) {
                    if (F_INI <= EMR.F_RETIRO && EMR.F_RETIRO <= F_FIN) {
                        retirements.push_back(EMR.F_RETIRO);
                    }
                }
                for (rt::Date retiro : retirements) {
                    if (!send(LQD, "SELECT * FROM LQD  WHERE LQD.EMPLEADO = " +
                                       FNSQLFMT(EMP.EMPLEADO) + " AND " + "LQD.CONCEPTO = " +
                                       FNSQLFMT(ROW_CPTO) + " ORDER BY LQD.F_RETIRO")) {
                        continue;
                    }
                    while (LQD.next()) {
                        if (LQD.F_RETIRO == retiro &&
                            up_average_salary_average(LQD.ESTADO) != "2") {
                            paid_value += LQD.VALOR;
                            paid_hours += LQD.HORAS;
                        }
                    }
                }
            }
        }
        dbg(" REINGRESOS PAGADO VALOR " + num_average_salary_average(paid_value) + " HORAS " +
            num_average_salary_average(paid_hours));
        ROW_VALOR -= paid_value;
        ROW_HORAS -= paid_hours;
    }

    // ---- Excess review and vacations ---------------------------------------------------------
    void EXCESO() {
        const std::string& mode = rows_excess;
        if (const std::string_view m = mode; m != "S" && m != "B") return;
        if (ROW_HORAS <= 0) return;
        dbg(" EXCESO O_prom:RevExceso " + mode + " SALARIO HORA " +
            num_average_salary_average(SALARIO_HORA) + " VALOR " +
            num_average_salary_average(ROW_VALOR) + " HORAS " +
            num_average_salary_average(ROW_HORAS));
        if (mode == "S") {
            if (SALARIO_HORA <= 0 || QCADL.buffer.PORCENT != 0) return;
            QCADL.buffer.PORCENT = 100;
            const double ordinary = rt::round_to(ROW_HORAS * SALARIO_HORA, 1);
            const double excess = ROW_VALOR - ordinary;
            if (excess <= 0) {
                ROW_VALOR = 0;
                ROW_HORAS = 0;
            } else {
                ROW_VALOR = excess;
            }
            return;
        }
        BASICO = cpt_var(QCADL.buffer.CONCEPTO, "O_prom:Basico");
        VACACIONES();
        if (VAC_HORAS > 0 && VAC_HORAS != ROW_HORAS) {
            ROW_VALOR = ROW_VALOR / ROW_HORAS * VAC_HORAS;
            ROW_HORAS = VAC_HORAS;
        } else if (VAC_ENCONTRADA != 0 && VAC_HORAS == 0) {
            ROW_VALOR = 0;
            ROW_HORAS = 0;
        }
        dbg(" --EXCESO POR B O_prom:Basico " + BASICO.clip() + " VAC HORAS " +
            rt::num_text(VAC_HORAS) + " VALOR " + num_average_salary_average(ROW_VALOR) +
            " HORAS " + num_average_salary_average(ROW_HORAS));
        if (is(BASICO, "S")) {
            SALARIO_HORA = SALARIO_A_FECHA(period().F_FIN);
            if (SALARIO_HORA > 0) ROW_VALOR = rt::round_to(ROW_HORAS * SALARIO_HORA, 1);
        }
    }

    // The hourly salary in force on the date; 0 when the employee had none yet.
    double SALARIO_A_FECHA(rt::Date date) {
        rt::OpenedHere hsl(HSL);
        double hourly = 0;
        if (!send(HSL, salary_history_sql(EMP.EMPLEADO.str()))) {
            return 0;
        }
        while (HSL.next()) {
            if (HSL.F_AUMENTO > date) break;
            hourly = divide(HSL.SALARIO, TNM.DIAS_P * TNM.HRS_DIA, "SALARIO POR HORA");
        }
        return hourly;
    }

    // The vacation hours of the row's period inside the range.
    void VACACIONES() {
        VAC_HORAS = 0;
        VAC_ENCONTRADA = 0;
        VAC_DIAS = 0;
        MNJ_CPTO_VAC = var(kMnjCptoVac);
        CPTO_VAC = cpt_var(QCADL.buffer.CONCEPTO, "O_Prom:CptoVAC");
        dbg(" --VACACIONES O_Prom:MnjCptoVAC " + MNJ_CPTO_VAC.clip() + " O_Prom:CptoVAC " +
            CPTO_VAC.clip());
        if (!is(MNJ_CPTO_VAC, "S") || !is(CPTO_VAC, "S")) return;
        rt::OpenedHere vac(VAC);
        if (!send(VAC,
                  "SELECT VAC.CNSVAC FROM VAC WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                      " AND" + " VAC.ANOP = " + FNSQLFMT(period().ANO) + " AND" +
                      " VAC.MESP = " + FNSQLFMT(period().MES) + " AND" +
                      " VAC.PRDP = " + FNSQLFMT(period().PRD) + " ORDER BY VAC.ANO,VAC.CNS")) {
            return;
        }
        std::vector<std::int32_t> ids;
        while (VAC.next()) ids.push_back(VAC.CNSVAC);
        for (std::int32_t id : ids) {
            VAC_ENCONTRADA = 1;
            VAC.clear();
            VAC.CNSVAC = id;
            if (!VAC.get(VAC.VACLLAVE0)) continue;
            rt::Date start = VAC.F_SAL_R, end = VAC.F_REG_R - 1;
            if (end < F_INICIAL || F_FINAL < start) continue;
            if (start < F_INICIAL) start = F_INICIAL;
            if (end > F_FINAL) end = F_FINAL;
            VAC_DIAS += end - start + 1;
        }
        VAC_HORAS = static_cast<std::int32_t>(rt::truncate(VAC_DIAS * TNM.HRS_DIA));
    }

    // Vacations enjoyed in the range but paid in a period outside the list.
    void VERVAC() {
        if (!is(MNJ_CPTO_VAC, "S")) return;
        const std::string vacation_concept = up_average_salary_average(var(kCptoVac));
        dbg(" --VERVAC O_Prom:MnjCptoVAC " + MNJ_CPTO_VAC.clip() + " O_Prom:CptoVAC " +
            vacation_concept);
        if (vacation_concept.empty()) return;
        VAC_DIAS = 0;
        rt::OpenedHere vac(VAC);
        if (!send(VAC, " SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.EMPLEADO  = " +
                           FNSQLFMT(EMP.EMPLEADO) + " AND " + " VAC.ESTADO   >= " + FNSQLFMT("1") +
                           " ORDER BY VAC.ANO,VAC.CNS")) {
            return;
        }
        std::vector<std::int32_t> ids;
        while (VAC.next()) ids.push_back(VAC.CNSVAC);
        for (std::int32_t id : ids) {
            VAC.clear();
            VAC.CNSVAC = id;
            if (!VAC.get(VAC.VACLLAVE0)) continue;
            if (rt::to_number(VAC.MESP) + rt::to_number(VAC.ANOP) + rt::to_number(VAC.PRDP) <= 0) {
                continue;
            }
            if (VAC.F_SAL_R > F_FINAL || VAC.F_REG_R <= F_INICIAL) continue;
            BUSCA_PER(vacation_concept);
        }
    }

    void BUSCA_PER(const std::string& vacation_concept) {
        const std::string ano = VAC.ANOP.clip(),
                          mes = two_digits_average_salary_average(rt::to_number(VAC.MESP)),
                          prd = VAC.PRDP.clip();
        dbg("   BUSCA_PER VAC:ANOP " + ano + " VAC:MESP " + mes + " VAC:PRDP " + prd);
        if (find_period(ano, mes, prd, EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip())) return;
        const rt::Date start = VAC.F_SAL_R < F_INICIAL ? F_INICIAL : VAC.F_SAL_R;
        const rt::Date end = VAC.F_REG_R > F_FINAL ? F_FINAL + 1 : VAC.F_REG_R;
        VAC_DIAS = end - start;
        {
            rt::OpenedHere cpr(CPR);
            CPR.clear();
            CPR.TIPO_NOM = EMP.TIPO_NOM.clip();
            CPR.CLASE_NOM = EMP.CLASE_NOM.clip();
            CPR.ANO = ano;
            CPR.MES = mes;
            CPR.PERIODO = prd;
            // Without its payment period the vacation is priced at the salary in force on
            // its last day inside the range.
            settle_period();
            QCPRL.buffer.F_FIN = CPR.get(CPR.CPRLLAVE) ? CPR.F_FIN : end - 1;
        }
        SALARIO_HORA = SALARIO_A_FECHA(period().F_FIN);
        if (SALARIO_HORA <= 0) return;
        ROW_HORAS = VAC_DIAS * TNM.HRS_DIA;
        ROW_VALOR = rt::round_to(ROW_HORAS * SALARIO_HORA, 1);
        if (!find_concept(vacation_concept)) return;
        ROW_EMPLEADO = EMPLEADO;
        ROW_ANO = ano;
        ROW_MES = mes;
        ROW_PRD = prd;
        ROW_TIPO = EMP.TIPO_NOM.clip();
        ROW_CLASE = EMP.CLASE_NOM.clip();
        ROW_CPTO = vacation_concept;
        ADD_SIGNED();
        dbg("   BUSCA_PER DIAS " + rt::num_text(VAC_DIAS) + " VALOR " +
            num_average_salary_average(ROW_VALOR) + " HORAS " +
            num_average_salary_average(ROW_HORAS));
        if (REPORTE) CreaArchivo();
    }

    // ---- The one-statement route -------------------------------------------------------------
    void FUNCION_SQL() {
        const bool value = TIPO == 0;
        const std::string column = value ? "A.VALOR" : "A.HORAS";
        std::string statement =
            "SELECT SUM(CASE C.SIGNO WHEN " + FNSQLFMT("+") + " THEN " + column +
            " * C.PORCENT / 100 " + "ELSE   (" + column + " * C.PORCENT / 100) * -1 END) " +
            "FROM   ACU A INNER JOIN CAD C ON A.CONCEPTO = C.CONCEPTO " + "WHERE  " +
            (value ? "" : " ") + "A.F_P BETWEEN " + date_literal(F_INICIAL) + " " + "AND " +
            date_literal(F_FINAL) + " " + "AND C.AGRUPACION = " + FNSQLFMT(AGRUPACION) + " " +
            "AND A.EMPLEADO = " + FNSQLFMT(EMPLEADO);
        if (is(SAL_FUNCION, "C")) {
            statement += " " + std::string("AND A.NROCONTRATO = ") + FNSQLFMT(EMP.NROCONTRATO);
        }
        dbg("FUNCION SYS:O_SalFuncion " + SAL_FUNCION.clip());
        dbg((value ? "FILTRADO VALOR " : "FILTRADO HORAS ") + statement);
        rt::OpenedHere wdum(WDUM);
        if (!send(WDUM, statement)) return;
        while (WDUM.next()) {
            const double sum = rt::to_number(WDUM.C1.clip());
            if (value) {
                VALOR_TOTAL = sum;
            } else {
                HORAS_TOTAL = sum;
            }
        }
    }

    // ---- Zero-percentage concepts ------------------------------------------------------------
    void COLAS_ZERO() {
        if (zero_percent_concepts().empty()) return;
        double zero_value = 0, zero_hours = 0;
        const std::string zeros = up_average_salary_average(var(kZeros));
        dbg(" COLAS_ZERO O_salproZeros " + zeros);
        if (zeros != "M") return;
        // COLA_POR_MAYOR: the window of the search, on a working copy of the start.
        rt::Date from = F_INICIAL;
        const double days = rt::to_number(var(kDias));
        if (days > 0) {
            const auto n = static_cast<std::int32_t>(days);
            from = F_FINAL - n;
            if (is(NOM.CALENDARIO, "C")) from = O_FCHCOMERCIAL(F_FINAL, n, "-");
            if (from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
        }
        dbg(" COLA_POR_MAYOR O_salproDias " + num_average_salary_average(days) + " DEL " +
            trace_date(from) + " AL " + trace_date(F_FINAL));
        std::string best;
        bool found_any = false;
        rt::OpenedHere acu(ACU);
        for (const QcadlEntry& z : zero_percent_concepts()) {
            // BUSCAR_ENACU
            const std::string statement =
                " SELECT ACU.CNSACU FROM   ACU  WHERE   ACU.EMPLEADO = " + FNSQLFMT(EMPLEADO) +
                " AND " + " ACU.F_P BETWEEN " + date_literal(from) + " AND " +
                date_literal(F_FINAL) + " AND " + " ACU.CONCEPTO = " + FNSQLFMT(z.CONCEPTO) +
                " ORDER BY ACU.F_P DESC";
            dbg("--BUSCAR_ENACU " + statement);
            if (!send(ACU, statement)) continue;
            std::vector<std::int32_t> ids;
            while (ACU.next()) ids.push_back(ACU.CNSACU);
            for (std::int32_t id : ids) {
                ACU.clear();
                ACU.CNSACU = id;
                if (!ACU.get(ACU.ACULLAVE0)) continue;
                const std::string key = rt::format_date(ACU.F_P, "@D12");
                if (key > best) {
                    best = key;
                    found_any = true;
                    zero_value = ACU.VALOR;
                    zero_hours = ACU.HORAS;
                    ROW_EMPLEADO = ACU.EMPLEADO.clip();
                    ROW_ANO = ACU.ANO.clip();
                    ROW_MES = ACU.MES.clip();
                    ROW_PRD = ACU.PERIODO.clip();
                    ROW_TIPO = ACU.TIPO_NOM.clip();
                    ROW_CLASE = ACU.CLASE_NOM.clip();
                    ROW_CPTO = ACU.CONCEPTO.clip();
                }
                break;  // the first row that can be read is the most recent
            }
        }
        if (found_any && REPORTE) {
            QCADL.buffer.CONCEPTO = ROW_CPTO;
            QCADL.buffer.SIGNO = "+";
            QCADL.buffer.PORCENT = 100;
            SIGNED_VALOR = zero_value;
            SIGNED_HORAS = zero_hours;
            CreaArchivo();
        }
        dbg("SUMAR A LAS BASES POR COLAS vALORACU$ " + num_average_salary_average(zero_value) +
            " HORAS " + num_average_salary_average(zero_hours) + " FECHA " + best);
        VALOR_TOTAL += zero_value;
        HORAS_TOTAL += zero_hours;
    }

    // ---- The period of a re-liquidated settlement ----------------------------------------------
    void BUSACAR_LQE_ORIG() {
        if (TBC.POL_DEF.blank() || LQE.INDRELIQ.clip() != "1") return;
        std::string period;
        {
            rt::OpenedHere wdum(WDUM);
            if (!send(WDUM, " SELECT LQE.PER_PRO_ACUM FROM LQE  WHERE  LQE.CNS      = " +
                                rt::num_text(static_cast<long long>(LQE.CNS_RELIQ)))) {
                return;
            }
            while (WDUM.next()) {
                if (!WDUM.C1.blank()) {
                    period = WDUM.C1.clip();
                    break;
                }
            }
        }
        if (period.empty()) return;
        for (const QcprlEntry& e : periods()) {
            if (e.ANO.clip() + e.MES.clip() + e.PRD.clip() == period) return;
        }
        double value_sum = 0, hours_sum = 0;
        rt::OpenedHere acu(ACU);
        if (!send(ACU, "SELECT ACU.CNSACU FROM ACU  WHERE  ACU.EMPLEADO = " +
                           FNSQLFMT(LQE.EMPLEADO) + " AND " + " ACU.ANO " + operador() +
                           " ACU.MES " + operador() + " ACU.PERIODO = " + FNSQLFMT(period))) {
            return;
        }
        std::vector<std::int32_t> ids;
        while (ACU.next()) ids.push_back(ACU.CNSACU);
        for (std::int32_t id : ids) {
            ACU.clear();
            ACU.CNSACU = id;
            if (!ACU.get(ACU.ACULLAVE0)) continue;
            if (!find_concept(ACU.CONCEPTO)) continue;
            double v = (OTRA_MONEDA ? ACU.VALORMND : ACU.VALOR) * QCADL.buffer.PORCENT / 100;
            double h = (OTRA_MONEDA ? ACU.HORASMND : ACU.HORAS) * QCADL.buffer.PORCENT / 100;
            if (QCADL.buffer.SIGNO.clip() != "+") {
                v = -v;
                h = -h;
            }
            value_sum += v;
            hours_sum += h;
            dbg("Sumando POR LQE QCADL:CONCEPTO " + QCADL.buffer.CONCEPTO.clip() + " VALOR " +
                num_average_salary_average(v) + " HORAS " + num_average_salary_average(h));
        }
        VALOR_TOTAL += value_sum;
        HORAS_TOTAL += hours_sum;
        dbg(" AL FINAL BUSACAR_LQE_ORIG HORAS " + num_average_salary_average(HORAS_TOTAL) +
            " VALORES " + num_average_salary_average(VALOR_TOTAL));
    }

    // ---- The detail file ---------------------------------------------------------------------
    void CreaArchivo() {
        {
            rt::OpenedHere cpt(CPT), cpr(CPR);
            CPT.clear();
            CPT.CONCEPTO = ROW_CPTO;
            if (!CPT.get(CPT.CPTLLAVE)) CPT.clear();
            CPR.clear();
            CPR.TIPO_NOM = ROW_TIPO;
            CPR.CLASE_NOM = ROW_CLASE;
            CPR.ANO = ROW_ANO;
            CPR.MES = ROW_MES;
            CPR.PERIODO = ROW_PRD;
            if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
        }
        double earned = SIGNED_VALOR, deducted = 0;
        if (SIGNED_VALOR <= 0) {
            earned = 0;
            deducted = SIGNED_VALOR;
        }
        if (up_average_salary_average(WEP.DESTINO) == "ARCHIVO" && report) {
            std::string line;
            auto field = [&line](std::string_view v) {
                line += rt::clip(v);
                line += "|";
            };
            field(ROW_EMPLEADO);
            field(EMP.DOCTO_IDENT);
            field(rt::fit_at_most(EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip(), 35));
            field(CPT.CONCEPTO);
            field(CPT.DESCRIPCION);
            field(rt::fit_at_most(CPR.ANO.clip() + "-" + CPR.MES.clip() + "-" + CPR.PERIODO.clip(),
                                  10));
            field(rt::fit_at_most(CPR.DESCRIPCION.clip(), 30));
            field(trace_date(CPR.F_INI));
            field(trace_date(CPR.F_FIN));
            field(rt::format_number(SIGNED_HORAS, "@N-10"));
            field(num_average_salary_average(earned));
            field(num_average_salary_average(deducted));
            field(num_average_salary_average(SIGNED_VALOR));
            line += "||";
            line = rt::fit_at_most(line, kDetailLineWidth);
            line += "\n";
            std::fputs(line.c_str(), report.get());
        }
        dbg(" --fin CreaArchivo LOC:ACUCONCEPTO " + ROW_CPTO + " " +
            num_average_salary_average(SIGNED_VALOR));
    }

    // ---- The end -------------------------------------------------------------------------------
    void CLOSING_LINES() {
        if (!DEBUG && DEBUG_ALL_SW == 0 && DEBUG_TIME == 0) return;
        const rt::Time now = rt::clock_now();
        if (DEBUG) {
            trace_line("------------ FIN O_salpro -----PROCESO TOTALES HORAS " +
                       num_average_salary_average(HORAS_TOTAL) + " TOTALES VALORES " +
                       num_average_salary_average(VALOR_TOTAL) + " HORA INICIAL " +
                       rt::format_time(started, "@T4") + " HORA FINAL " +
                       rt::format_time(now, "@T4"));
        }
        if (DEBUG_ALL_SW != 0) {
            trace_line(" FIN O_SALPRO HORA INICIAL " + rt::format_time(started, "@T4") +
                       " HORA FINAL " + rt::format_time(now, "@T4") + " TBC:Concepto " +
                       TBC.CONCEPTO.clip());
        }
        if (DEBUG_TIME != 0) {
            trace_line(" FIN O_SALPRO horaINIP$ " + rt::format_time(GLO.HRAINI, "@T4") +
                       " HORA INICIAL " + rt::format_time(started, "@T4") + " HORA FINAL " +
                       rt::format_time(now, "@T4") +
                       " tiempo = " + rt::num_text(static_cast<long>(now - started)) +
                       " TBC:Concepto " + TBC.CONCEPTO.clip());
        }
    }

    // The hours rounded to hundredths of a day.
    void AJUSTE_HORAS() {
        const std::string ajuste = up_average_salary_average(var(kAjustHrs));
        if (ajuste != "S") return;
        const double days = divide(HORAS_TOTAL, TNM.HRS_DIA, "HORAS POR DIA");
        const double rounded = rt::round_to(days, 0.01);
        dbg("fin O_SALPRO PARA LA AGRUPACION " + AGRUPACION + " HORAS " +
            num_average_salary_average(HORAS_TOTAL) + " DIAS " + num_average_salary_average(days) +
            " DIAS REDONDEADOS " + num_average_salary_average(rounded));
        HORAS_TOTAL = rounded * TNM.HRS_DIA;
        dbg("dESPUES DE AHUSTAR HORAS O_SALPRO PARA LA AGRUPACION " + AGRUPACION + " HORAS " +
            num_average_salary_average(HORAS_TOTAL) + " DIAS " + num_average_salary_average(days) +
            " DIAS REDONDEADOS " + num_average_salary_average(rounded));
    }
};

}  // namespace

double O_SALPRO(std::string_view grouping, std::string_view employee, std::string_view payroll_type,
                std::string_view payroll_class, rt::Date from, rt::Date to, std::uint8_t kind,
                std::uint8_t quiet, std::uint8_t other_currency, std::uint8_t debug) {
    SalPro s;
    s.AGRUPACION.assign(rt::clip_view(grouping));
    s.EMPLEADO.assign(rt::clip_view(employee));
    s.TIPO_NOM.assign(rt::clip_view(payroll_type));
    s.CLASE_NOM.assign(rt::clip_view(payroll_class));
    s.F_INICIAL = from;
    s.F_FINAL = to;
    s.TIPO = kind;
    s.TIPO_PASADO = kind;
    s.SILENCIO = quiet;
    s.OTRA_MONEDA = other_currency;
    s.DEBUG_PASADO = debug;
    return s.run();
}
