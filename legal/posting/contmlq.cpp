// The posting of the periodic payroll movement (MLQ) of the periods in GLO.QCN into the
// accounting movement (MCN): per period the calendar checks, the earlier posting replaced,
// and one line per movement row and concept-to-account rule.
#include "legal/posting/contmlq.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/conceptvars.h"
#include "common/employee_rows_ahead.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/ecse.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/puc.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/process_locks.h"
#include "legal/provisions/line_file.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/packed_rows.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/sqlserver.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace {

DEMLA::PostingRun g_last_contmlq;
const rt::KeptPerRun kept_last_contmlq(g_last_contmlq);

constexpr const char* kPrefix = "OJO ERROR ";

std::string up_contmlq(const std::string& v) {
    return rt::upper(rt::clip(v));
}

// True when `v`, clipped and upper-cased, is `word` (upper-case ASCII): an ASCII text is
// compared where it lies, without a copy (the lines ask this many times each).
bool upper_is(std::string_view v, std::string_view word) {
    const std::string_view c = rt::clip_view(v);
    for (const char ch : c) {
        if (static_cast<unsigned char>(ch) >= 0x80) return rt::upper(c) == word;
    }
    if (c.size() != word.size()) return false;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const char u = c[i] >= 'a' && c[i] <= 'z' ? static_cast<char>(c[i] - 'a' + 'A') : c[i];
        if (u != word[i]) return false;
    }
    return true;
}

// The period's movement read once in concept order and handed out a concept at a time.
// The rules come in concept order too (the engine orders both), so each concept's rows are
// read when its first rule asks for them and held while its rules post them; the rows of
// one concept come by surname and employee, as a read of that concept alone gives them.
// The rows are held packed. On the server the statement orders them and a concept of every
// employee is held at once; on SQLite they are read as they lie and put in that order here,
// under the same comparison the statement's order takes (the text collation, then the
// row's number): the engine's sort carries every column of each row through its sorter. The
// rows sorted so wait in a temporary file of the run, each read back alone as it is handed
// out: in memory a row takes its place and its order, a few dozen bytes.
class PeriodMovement {
  public:
    // The read of `rows` (the period's condition and FROM, without an order): false when
    // the statement failed (the error state says why).
    bool start(const std::string& rows) {
        finish();
        if (!table_.is_open() && !table_.open()) return false;
        if (rt::thread_connection().postgres()) {
            reading_ = table_.send_sql_streaming(rows + kOrder);
            return reading_;
        }
        if (!table_.send_sql_streaming(rows)) return false;
        sort_all();
        return true;
    }
    // The statement that gives the rows in the order they are handed out.
    static std::string ordered(const std::string& rows) { return rows + kOrder; }
    // The rows of the concept `code` (any case, trailing blanks apart) into `rows`. False
    // when the read had gone past them, or failed (`failed` then true): the caller reads
    // them itself.
    bool rows_of(const std::string& code, const std::vector<std::string>*& rows, bool& failed) {
        failed = false;
        const std::string key = rt::upper(rt::clip(code));
        if (!(held_ && key == key_)) {
            held_ = false;
            rows_.clear();
            while (have_next_ || read_next()) {
                have_next_ = false;
                if (next_key_ != key) continue;
                held_ = true;
                rows_.push_back(std::move(next_));
                // The next row may open the next concept: it is kept for it.
                if (read_next() && next_key_ != key) break;
            }
            key_ = key;
        }
        if (failed_) {
            failed = true;
            finish();
            return false;
        }
        rows = &rows_;
        return held_;
    }
    // The employees the period's movement pays (rows with a value, not of state "1"), known
    // once the read has ended: a read that stopped before its last row reads the rest.
    const std::unordered_set<std::string>& moved() {
        while (!failed_ && (have_next_ || read_next())) have_next_ = false;
        return moved_;
    }
    // Ends the read.
    void finish() {
        if (reading_) {
            table_.close();
            table_.open();
        }
        reading_ = have_next_ = failed_ = held_ = false;
        rows_.clear();
        key_.clear();
        sorted_.clear();
        sorted_.shrink_to_fit();
        sorted_at_ = 0;
        concept_texts_.clear();
        spool_.reset();
        moved_.clear();
    }
    ~PeriodMovement() { table_.close(); }
    // The held rows' form, for MLQ's buffer.
    const rt::PackedRows& packed() const { return packed_; }

  private:
    static constexpr const char* kOrder =
        " ORDER BY MLQ.CONCEPTO,MLQ.APELLIDO,MLQ.EMPLEADO,MLQ.CNSMLQ";

    // A row read as it lies, with what orders it: each text as its rank among the read's
    // values of that column under the collation (equal texts under it share one).
    struct Sorted {
        std::uint64_t at = 0;  // the packed row's place in the spool, and its size
        std::uint32_t size = 0, concept_text = 0;
        std::uint32_t concept_rank = 0, surname = 0, employee = 0;
        std::int32_t number = 0;
    };

    // The ranks of the distinct texts of one column, given as they come.
    class Ranks {
      public:
        std::uint32_t* slot(std::string text) {
            auto [at, added] = of_.try_emplace(std::move(text), 0);
            return &at->second;
        }
        // Each text's rank in the collation's order; a text the collation finds equal to
        // the one before it takes the same rank.
        void settle() {
            std::vector<std::pair<const std::string*, std::uint32_t*>> all;
            all.reserve(of_.size());
            for (auto& [text, rank] : of_) all.emplace_back(&text, &rank);
            std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
                return rt::compare_collated(*a.first, *b.first) < 0;
            });
            std::uint32_t rank = 0;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (i > 0 && rt::compare_collated(*all[i - 1].first, *all[i].first) != 0) ++rank;
                *all[i].second = rank;
            }
        }

      private:
        std::unordered_map<std::string, std::uint32_t> of_;
    };

    // Every row of the read, packed and put in the statement's order; a failed row ends the
    // read as a failure (the first concept asked says so).
    void sort_all() {
        Ranks concepts, surnames, employees;
        struct Slots {
            std::uint32_t *concept_code, *surname, *employee;
        };
        std::vector<Slots> slots;
        std::unordered_map<std::string, std::uint32_t> text_of;
        bool spooled = true;
        while (table_.next()) {
            note_moved();
            std::string code = rt::clip(table_.CONCEPTO.str());
            slots.push_back({concepts.slot(code), surnames.slot(rt::clip(table_.APELLIDO.str())),
                             employees.slot(rt::clip(table_.EMPLEADO.str()))});
            const auto [text, added] =
                text_of.try_emplace(code, static_cast<std::uint32_t>(concept_texts_.size()));
            if (added) concept_texts_.push_back(rt::upper(code));
            const std::string row = packed_.pack(table_);
            Sorted s;
            if (!spool_.put(row, s.at)) {
                spooled = false;
                break;
            }
            s.size = static_cast<std::uint32_t>(row.size());
            s.concept_text = text->second;
            s.number = table_.CNSMLQ;
            sorted_.push_back(s);
        }
        failed_ = !spooled || rt::error_code() != rt::kNoRecordAvailable;
        if (!spooled)
            rt::set_error(
                rt::kFileSystemError,
                "el archivo temporal de la contabilización no tomó una fila: " + spool_.error());
        if (failed_) {
            // The error state stays for the first concept asked to report.
            sorted_.clear();
            return;
        }
        rt::clear_error();
        concepts.settle();
        surnames.settle();
        employees.settle();
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            sorted_[i].concept_rank = *slots[i].concept_code;
            sorted_[i].surname = *slots[i].surname;
            sorted_[i].employee = *slots[i].employee;
        }
        slots.clear();
        slots.shrink_to_fit();
        std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
            return std::tie(a.concept_rank, a.surname, a.employee, a.number) <
                   std::tie(b.concept_rank, b.surname, b.employee, b.number);
        });
        sorted_at_ = 0;
        sorting_ = true;
    }

    // The next row of the read into next_; false at the end of the rows or on a failure.
    bool read_next() {
        have_next_ = false;
        if (sorting_) {
            if (sorted_at_ >= sorted_.size()) {
                sorting_ = false;
                sorted_.clear();
                return false;
            }
            const Sorted& s = sorted_[sorted_at_++];
            if (!spool_.get_alone(s.at, s.size, next_)) {
                rt::set_error(rt::kFileSystemError,
                              "el archivo temporal de la contabilización no devolvió una fila: " +
                                  spool_.error());
                failed_ = true;
                sorting_ = false;
                return false;
            }
            next_key_ = concept_texts_[s.concept_text];
            have_next_ = true;
            return true;
        }
        if (!reading_) return false;
        if (!table_.next()) {
            failed_ = rt::error_code() != rt::kNoRecordAvailable;
            reading_ = false;
            if (!failed_) rt::clear_error();
            return false;
        }
        note_moved();
        next_ = packed_.pack(table_);
        next_key_ = rt::upper(table_.CONCEPTO.clip());
        have_next_ = true;
        return true;
    }

    // The employee of the row read, when the row pays a value (its state not "1").
    void note_moved() {
        if (table_.VALOR != 0 && rt::clip_view(table_.ESTADO.str()) != "1")
            moved_.insert(table_.EMPLEADO.clip());
    }

    MlqTable table_;  // a reader of its own: the line making reads MLQ meanwhile
    bool reading_ = false, have_next_ = false, failed_ = false, held_ = false;
    bool sorting_ = false;  // the rows come from sorted_
    rt::PackedRows packed_{table_};
    std::string next_, next_key_, key_;
    std::vector<std::string> rows_;
    std::vector<Sorted> sorted_;
    std::size_t sorted_at_ = 0;
    std::vector<std::string> concept_texts_;  // each concept's code, upper-cased
    DEMLA::LineFile spool_;                   // the sorted rows, packed
    std::unordered_set<std::string> moved_;
};

// What adding a movement line writes to the trace after it: the first line around the number
// the line was given, then the others.
struct LineTrace {
    std::string before_number, after_number;
    std::string rest[4];
};

// The count of a line added from MCN's buffer, or its failure traced and counted.
// The employees of the period's lines written, for those its movement paid and no line
// carries (sorted into PostedPeriod::left_out at the period's end).
thread_local std::unordered_set<std::string> t_carried;

void line_added(bool ok, DEMLA::PostedPeriod& period) {
    if (ok) {
        ++period.written;
        t_carried.insert(MCN.EMPLEADO.clip());
    } else {
        trace_line(" ERROR() " + rt::error_text() + " FILEERROR() " + rt::driver_message() +
                   " COMPROBANTE " + MCN.COMPROBANTE.clip() + " PARA MCN:COD_CONTABLE " +
                   MCN.COD_CONTABLE.clip() + " MCN:DOCUMENTO " + MCN.DOCUMENTO.clip() +
                   " MCN:DOCTO_REF " + MCN.DOCTO_REF.str() + " MCN:ano " + MCN.ANO.str() +
                   " MCN:mes " + MCN.MES.str() + " mcn:empleado " + MCN.EMPLEADO.str());
        rt::count_failure();
    }
}

// The failure of adding the line in MCN's buffer, then the line traced when the run's debug
// switch was on as it was made (`made` null: off).
void line_written(bool ok, DEMLA::PostedPeriod& period, const LineTrace* made) {
    line_added(ok, period);
    if (!made) return;
    trace_line(made->before_number + std::to_string(MCN.CNSMCN) + made->after_number);
    for (const std::string& line : made->rest) trace_line(line);
}

// On a server the movement lines wait to be added together (rt::HeldRows), each with what
// its adding writes to the trace, so that the database and the trace see the lines in the
// order they were made, as if each had been added at once.
class HeldLines {
  public:
    // The statements of other tables (the employee's, his affiliations, the movement read)
    // leave the lines waiting.
    HeldLines() { rows_.let_other_tables_pass(true); }
    bool holds() const { return rows_.holds(); }

    // Keeps the line of MCN's buffer to be added later.
    void hold(rt::RecordSnapshot&& row, std::optional<LineTrace>&& made,
              DEMLA::PostedPeriod& period) {
        rows_.hold(std::move(row), [&period, made = std::move(made)](bool ok) {
            line_written(ok, period, made ? &*made : nullptr);
            // A storage error stops the lines where it stopped them one at a time.
            return ok || !rt::storage_failed();
        });
    }

    // While a line is being made in MCN's buffer: sending the held ones leaves it as it is.
    void making(bool on) { rows_.making(on); }

    void send() { rows_.send(); }

  private:
    rt::HeldRows rows_{MCN};
};

struct ContMlq {
    // The request.
    std::string MNJCBTE = "3", COMPROBANTE, OTRAMND, MNDDES;
    double TASACAM = 0;
    bool OTRMND = false;
    // The parameters as read, by key (looked up without building a key per line).
    std::map<std::string, std::string, std::less<>> params;
    std::string FTRANS = "P";
    int debug = 0;
    // The rules of the posting, as read.
    std::vector<rt::RecordSnapshot> QCCU;
    std::vector<std::string> QCPTO;
    // The line in preparation.
    std::string especie, CPTORET, line_cco, CAMPOEMP, CAMPOMLQ, line_concept, line_account;
    std::uint8_t salin = 0;
    int DIFER = 0;
    double vlr_cta = 0, line_hours = 0, line_base = 0, line_factor = 0;
    std::string line_side, account_name;
    std::string claimant;  // the garnishment claimant of the line, when split by claimant
    bool deferral = false;
    std::string docto_ref;
    // The distribution and balance data of the run and of the period.
    struct CentreShare {
        std::string EMPLEADO;
        double PORCENTAJE = 0;
        std::string CCOSTO;
    };
    std::vector<CentreShare> QDNOMX;  // the employees' percentages by cost centre
    std::vector<posting::TemplateShare> QLDNOMX;
    struct Affiliation {
        std::string EMP_SS, MNJACAI, CODIGOACAI;
    };
    std::map<std::string, Affiliation> QESE;  // pension affiliations under the law, by employee
    double ley2381_ceiling = 0;
    std::string ley2381_from;
    struct Gathered {
        std::int32_t CNSMLQ = 0;
        double VALOR = 0, HORAS = 0, DIAS = 0, FACTOR = 0;
    };
    std::map<std::pair<std::string, std::string>, Gathered> QECSE;  // by employee and concept
    double PORDIST = 0;
    bool DISTRCPTO = false;  // the template distribution wrote the row's lines
    // The balance being posted: the concepts for earlier years and for what is not covered,
    // the concept of its lines, their days, value and hours, and where the structure comes from.
    std::string CPTOANOANT, CPTOAJUSTE, balance_concept, structure_source;
    double SALDO = 0, SALDOV = 0, bal_days = 0, bal_value = 0, bal_hours = 0;
    // The employees as read, once each for the run (the posting changes none), packed; an
    // employee not found is kept as such.
    std::unordered_map<std::string, std::optional<std::string>> employees;
    std::optional<rt::PackedRows> employee_rows;
    // The period's employees in the order its movement first comes to them (by surname,
    // within each concept), and their rows and affiliations read a block at a time ahead of
    // the first fetch of each (the posting changes neither).
    std::unordered_map<std::string, std::size_t> period_employees;
    std::optional<employee_rows::EmployeeRowsAhead> employees_ahead, affiliations_ahead;
    void read_ahead(std::optional<employee_rows::EmployeeRowsAhead>& ahead,
                    const std::string& code) {
        if (!ahead) return;
        auto it = period_employees.find(rt::upper(rt::clip(code)));
        if (it != period_employees.end()) ahead->at(it->second);
    }
    // Read when the period's movement is: a failure leaves each fetch to go alone.
    void start_reading_ahead() {
        period_employees.clear();
        const std::string sql = "SELECT MLQ.EMPLEADO, MIN(MLQ.APELLIDO) FROM MLQ  WHERE  " +
                                posting::payroll_period_rows("MLQ") +
                                " GROUP BY MLQ.EMPLEADO ORDER BY 2, 1";
        std::vector<std::string> codes;
        if (WDUM.send_sql(sql)) {
            while (WDUM.next()) {
                codes.push_back(WDUM.C1.clip());
                period_employees.emplace(rt::upper(codes.back()), codes.size() - 1);
            }
        }
        rt::clear_error();
        employees_ahead.emplace(
            std::vector<employee_rows::EmployeeRowsAhead::Fetched>{{EMP, *EMP.EMPLLAVE}}, codes);
        affiliations_ahead.emplace(
            std::vector<employee_rows::EmployeeRowsAhead::Fetched>{{ESE, *ESE.ESELLAVE2}},
            std::move(codes));
    }
    void stop_reading_ahead() {
        employees_ahead.reset();
        affiliations_ahead.reset();
        period_employees.clear();
    }
    bool read_employee(const std::string& code) {
        auto it = employees.find(code);
        if (it != employees.end()) {
            if (!it->second) {
                EMP.clear();
                EMP.EMPLEADO = code;
                return false;
            }
            employee_rows->unpack(*it->second, EMP);
            return true;
        }
        read_ahead(employees_ahead, code);
        EMP.clear();
        EMP.EMPLEADO = code;
        const bool found = EMP.get(EMP.EMPLLAVE);
        // A storage error is no missing employee: the next row reads him again.
        if (!found && rt::storage_failed()) return false;
        if (!employee_rows) employee_rows.emplace(EMP);
        employees.emplace(
            code, found ? std::optional<std::string>(employee_rows->pack(EMP)) : std::nullopt);
        return found;
    }
    // The chart's accounts named so far: the name and the row read.
    struct KeptAccount {
        std::string name;
        rt::RecordSnapshot row;
    };
    std::map<std::string, KeptAccount> account_names;
    // The period being posted, and its movement.
    DEMLA::PostedPeriod* current = nullptr;
    // The lines waiting to be added together (on a server).
    HeldLines held_lines;
    PeriodMovement movement;
    bool period_failed = false;
    // From a window: the earlier postings asked about before anything is written, the
    // periods declined, and the person's Cancel while it runs, which undoes the whole run.
    bool window_run = false;
    std::set<std::string> declined;
    bool cancelled = false;
    long rows_done = 0;

    bool cancel_asked() {
        if (!cancelled && window_run && ++rows_done % 16 == 0 &&
            rt::process_cancel_asked(rows_done))
            cancelled = true;
        return cancelled;
    }

    // Each registered period's earlier posting in the month, asked about before the run
    // writes: the person answers while the run holds no write another run would wait for.
    void ask_about_earlier_postings() {
        declined = posting::declined_periods([this] {
            docto_ref = GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
            return earlier_lines();
        });
    }

    // A trace line of its pieces in order, built in one text of the run: the lines write
    // several each.
    std::string line_text;
    template <class... Pieces>
    void trace_text(const Pieces&... pieces) {
        line_text.clear();
        (line_text.append(std::string_view(pieces)), ...);
        trace_line(line_text);
    }

    // Each call site's key (a literal) found once per run, then by its address in a small
    // table of its own: the lines ask for a score of parameters each.
    struct ParamSlot {
        const char* key = nullptr;
        const std::string* value = nullptr;
    };
    mutable std::array<ParamSlot, 128> param_at{};
    template <std::size_t N>
    const std::string& param(const char (&key)[N]) const {
        static const std::string none;
        const auto look_up = [&] {
            auto it = params.find(std::string_view(key, N - 1));
            return it == params.end() ? &none : &it->second;
        };
        std::size_t i = (reinterpret_cast<std::uintptr_t>(key) >> 3) % param_at.size();
        for (std::size_t probes = 0; param_at[i].key != key; ++probes) {
            if (probes == param_at.size()) return *look_up();  // more call sites than room
            if (!param_at[i].key) {
                param_at[i] = {key, look_up()};
                break;
            }
            i = (i + 1) % param_at.size();
        }
        return *param_at[i].value;
    }

    void read_parameters() {
        for (const posting::Parameter& p : posting::payroll_parameters()) {
            std::string key = p.key;
            if (key == "TOSK:FTRANS") key += GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
            params[p.key] = rt::clip(LEERVSV(key, 0, p.description, p.type, p.def));
        }
        debug = static_cast<int>(rt::to_number(param("Demla:DebugMLQMCN")));
        if (is_web_host()) {
            trace_line(" Demla:DebugMLQMCN " + std::to_string(debug) + " Demla:DebugMLQXemp " +
                       param("Demla:DebugMLQXemp"));
        }
    }

    // The request's fields by their byte offsets.
    void unpack(std::string_view in) {
        std::string s(in);
        if (s.size() < 39) s.resize(39, ' ');
        TOSK::MOD.ANO_A = rt::clip(s.substr(0, 4));
        TOSK::MOD.MES_M = rt::clip(s.substr(4, 2));
        MNJCBTE = rt::clip(s.substr(6, 1));
        COMPROBANTE = rt::clip(s.substr(7, 20));
        OTRAMND = rt::clip(s.substr(27, 1));
        std::memcpy(&TASACAM, s.data() + 28, sizeof(double));
        MNDDES = rt::clip(s.substr(36, 3));
    }

    bool refuse(const std::string& text) {
        trace_line(text);
        g_last_contmlq.refusal = text;
        return false;
    }

    bool web_checks(std::string_view request) {
        if (GLO.QCN.records() == 0) return refuse(" Tabla de Nominas a Contabilizar no existe");
        unpack(request);
        const bool voucher = upper_is(MNJCBTE, "3") || !rt::clip(COMPROBANTE).empty();
        const std::string refusal = posting::request_refusal(
            voucher ? "" : " Se requiere el comprobante",
            upper_is(param("Demla:ContOtrmnd"), "S") && OTRMND, TASACAM, MNDDES);
        return refusal.empty() || refuse(refusal);
    }

    bool sql_failed(const std::string& statement) {
        if (!posting::statement_failed(kPrefix, statement)) return false;
        period_failed = true;
        return true;
    }

    void load_rules() {
        QCCU.clear();
        std::string sql = " SELECT * FROM CCU WHERE ";
        if (upper_is(MNJCBTE, "1")) sql += " CCU.COMPROBANTE = " + FNSQLFMT(COMPROBANTE) + " AND ";
        sql += " CCU.TP_FTE = " + FNSQLFMT("L") + " AND " + " CCU.IDF_PRV = " + FNSQLFMT("N") +
               " ORDER BY CCU.CONCEPTO,CCU.CUENTA";
        if (debug) trace_line(" FILTRADO CCU " + sql);
        if (!CCU.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (CCU.next()) QCCU.push_back(CCU.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        if (debug) trace_line(" RECORDS(QCCU) " + std::to_string(QCCU.size()));
    }

    // The run over the periods of the queue.
    void run() {
        g_last_contmlq.ran = true;
        // The switches may have added parameters since the last look-up.
        param_at.fill({});
        // The switches and the accounts' substitution rules are read once for the run: the
        // posting writes no named parameter. A period undone forgets them, with the rows its
        // reads may have made.
        params::KeptParameters kept;
        // So are the tables no run changes (the concepts, the calendar, the structure codes,
        // the entities and the accounts' substitution rules), which every line asks for again.
        rt::KeptTableReads kept_tables;
        // And the employees' affiliations, read for the third party of several lines each.
        toska::KeptAffiliations kept_affiliations;
        kept_affiliations.before_fetch(
            [this](const std::string& employee) { read_ahead(affiliations_ahead, employee); });
        // The concept variables from their cache, as the payroll reads them, unless the
        // caller loaded it.
        ConceptVariablesForRun variables;
        CARGADNOM_();
        load_rules();
        CARGAR_ESE();
        window_run = !is_web_host();
        if (window_run) ask_about_earlier_postings();
        // From a window the periods' transactions go inside one of the whole run, which the
        // person's Cancel undoes as a failure undoes its period.
        std::optional<data::WholeRunTransaction> whole;
        if (window_run) {
            whole.emplace();
            if (!whole->begin("demla:WicContMLQ",
                              DEMLA::reversal_locks(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip())
                                  .front()
                                  .scope)) {
                period_failed = true;
                rt::stop(whole->why());
                return;
            }
        }
        posting::post_queued_periods(
            g_last_contmlq.periods,
            [&](const QcnEntry& e, DEMLA::PostedPeriod& period) {
                current = &period;
                if (declined.count(posting::period_key(e))) {
                    current->notes.push_back("La contabilización ya existe y no se borró");
                    posting::blank_period_globals();
                    return false;
                }
                FTRANS = rt::clip(LEERVSV("TOSK:FTRANS" + e.TIPO_NOM.clip() + e.CLASE_NOM.clip(), 0,
                                          "FECHA DE TRANSACCION", "Alfanumerica", "P"));
                if (debug) {
                    trace_line("Inicia  Para el Periodo Contable " + GLO.CIAUSR.clip() +
                               TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() + " Nomina " +
                               e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + " Periodo " + e.ANO.clip() +
                               e.MES.clip() + e.PERIODO.clip());
                }
                if (!posting::calendar_checks(&current->notes)) {
                    // A period that cannot be posted is a failure of the run.
                    rt::count_failure();
                    trace_line("Periodo CON ERRORES  PERIODO " + e.ANO.clip() + e.MES.clip() +
                               e.PERIODO.clip() + " NO PROCESADO");
                    posting::blank_period_globals();
                    return false;
                }
                period_failed = false;
                QECSE.clear();
                CARGAQLDNOMX_();
                if (period_failed) return false;
                const bool posted = period_step();
                if (!posted) params::forget_kept_parameters();
                return posted;
            },
            [&] { return cancelled; });
        if (!whole) return;
        if (cancelled) {
            whole->rollback();
            g_last_contmlq.cancelled = true;
            for (DEMLA::PostedPeriod& p : g_last_contmlq.periods) {
                p.status = "Cancelado";
                p.written = 0;
                p.deleted = 0;
                p.left_out.clear();
            }
            trace_line(" Contabilizacion cancelada: se deshizo lo escrito");
        } else if (!whole->commit()) {
            sql_failed("COMMIT");
            for (DEMLA::PostedPeriod& p : g_last_contmlq.periods) {
                p.status = "No Procesado";
                p.written = 0;
                p.deleted = 0;
            }
        }
    }

    std::string earlier_condition() const {
        std::string sql = " MCN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " And " +
                          " MCN.CLASE_NOM  = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " And " +
                          " MCN.ANO_N      = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                          " MCN.MES_N      = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                          " MCN.PERIODO_N  = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
                          " MCN.ANO        = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                          " MCN.MES        = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
                          " MCN.DOCTO_REF  = " + FNSQLFMT(docto_ref);
        if (upper_is(MNJCBTE, "1")) sql += " AND  MCN.COMPROBANTE  = " + FNSQLFMT(COMPROBANTE);
        return sql;
    }

    // The number of lines of the earlier posting; -1 when the count failed.
    long earlier_lines() {
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + earlier_condition();
        trace_line("FILTRADO MCN " + rt::clip(sql));
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            sql_failed(sql);
            return -1;
        }
        return static_cast<long>(rt::to_number(WDUM.C1.clip()));
    }

    // One good payroll period: the earlier posting, then the new lines, all or nothing.
    bool period_step() {
        // The calendar checks left the period's CPR row in the buffer: its tenth condition
        // makes the period post to the rules' deferred accounts.
        deferral = !CPR.CON_PER_10.blank();
        docto_ref = GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
        period_failed = false;
        t_carried.clear();
        // The earlier posting counted and the person asked before the period's transaction
        // begins: a window waiting on its question holds no write another run would wait
        // for. The run's lock keeps other writers of the period away meanwhile.
        const long earlier = earlier_lines();
        if (earlier < 0) return false;
        if (earlier > 0 &&
            !posting::replacing_agreed(!is_web_host() && !window_run, current->notes))
            return false;
        rt::Transaction t;
        if (!t.active()) {
            sql_failed("BEGIN");
            return false;
        }
        // The period's read ends before the transaction does, however the period ends.
        struct EndRead {
            PeriodMovement& m;
            ~EndRead() { m.finish(); }
        } end_read{movement};
        if (earlier > 0) {
            if (debug) trace_line(" Procesa el bloque Nro 1 del Mcn Para el Borrado");
            const std::string sql = "DELETE FROM MCN  WHERE " + earlier_condition();
            if (!MCN.send_sql(sql) && sql_failed(sql)) return false;
            // What the deletion removed tells what is left of the earlier posting: the run's
            // lock keeps other writers of the period away, so the month's lines are not
            // counted again.
            const long left = earlier - static_cast<long>(rt::thread_connection().changes());
            if (left > 0) {
                const std::string text =
                    " La contabilizacion anterior del periodo no se pudo borrar: " +
                    std::to_string(left) + " lineas quedan; periodo no procesado";
                trace_line(text);
                current->notes.push_back(text);
                rt::count_failure();
                return false;
            }
            current->deleted = earlier;
        }
        if (!reset_balances()) return false;
        if (debug) trace_line(" Despues de borrar el Mcn");
        VSY.clear();
        if (VSY.send_sql("SELECT * FROM VSY")) {
            if (!VSY.next()) VSY.clear();
        }
        rt::clear_error();
        concept_list();
        if (period_failed) return false;
        if (QCPTO.empty()) trace_line("        PERIODO DE NOMINA SIN MOVIMIENTO ");
        if (!QCPTO.empty()) {
            if (!movement.start(period_movement_rows())) {
                sql_failed(period_movement_sql());
                return false;
            }
            start_reading_ahead();
        }
        rule_loop();
        stop_reading_ahead();
        if (cancelled) return false;
        // Who the movement pays, from this reading: nothing reads the period again for it.
        std::unordered_set<std::string> moved;
        if (!QCPTO.empty()) moved = movement.moved();
        movement.finish();
        if (period_failed || rt::storage_failed()) return false;
        DISTRIBUIR_CPTO();
        if (period_failed || rt::storage_failed()) return false;
        // On a server the lines still waiting are written first: each says whose it is.
        held_lines.send();
        for (const std::string& employee : moved) {
            if (!t_carried.count(employee)) current->left_out.push_back(employee);
        }
        std::sort(current->left_out.begin(), current->left_out.end());
        if (!t.commit()) {
            sql_failed("COMMIT");
            current->written = 0;
            return false;
        }
        return true;
    }

    // The balance rows an earlier posting of the period paid from are open again, and the
    // advance rows it recorded go (they carry the payroll period, never a payment period).
    bool reset_balances() {
        const std::string reset = " UPDATE ECSE SET ANO_PAG = " + FNSQLFMT(" ") +
                                  ", MES_PAG = " + FNSQLFMT(" ") + ", PRD_PAG = " + FNSQLFMT(" ") +
                                  ",PRDPAG = 0, VLRPAG = 0 " + " WHERE " +
                                  " ECSE.TIPO_NOM  = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
                                  " ECSE.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
                                  " ECSE.ANO_PAG   = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                                  " ECSE.MES_PAG   = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                                  " ECSE.PRD_PAG   = " + FNSQLFMT(GLO.PRD.clip());
        if (debug) trace_line(" FILTRADO " + reset);
        if (!ECSE.send_sql(reset) && sql_failed(reset)) return false;
        const std::string advances =
            " DELETE FROM ECSE  WHERE  ECSE.TIPO_NOM  = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
            " AND " + " ECSE.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
            " ECSE.ANO       = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
            " ECSE.MES       = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
            " ECSE.PRD       = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
            " ECSE.ESTADO    = " + FNSQLFMT("A");
        if (debug) trace_line(" FILTRADO " + advances);
        if (!ECSE.send_sql(advances) && sql_failed(advances)) return false;
        rt::clear_error();
        return true;
    }

    // The employees' percentages by cost centre, from the templates of type
    // "MultipleEstEmp" whose code is the employee.
    void CARGADNOM_() {
        QDNOMX.clear();
        const std::string option = param("Tosk:MLQDistrbDNOM");
        if (debug) {
            trace_line(" CARGADNOM_ LOC:GRBDISDNOM " + option + " PARA EL EMPLEADO " +
                       EMP.EMPLEADO.clip());
        }
        if (rt::clip(option) != "S") return;
        const std::string sql =
            "SELECT DNOM.CODIGO, DNOX.PORCENTAJE, DNOX.CCOSTO FROM DNOM,DNOX WHERE DNOM.CNSDNOM "
            "= DNOX.CNSDNOM AND DNOM.TIPO = " +
            FNSQLFMT("MultipleEstEmp") + " ORDER BY DNOM.CNSDNOM";
        if (debug) trace_line(" LOC:FILTRADO " + sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (WDUM.next()) {
            CentreShare c{WDUM.C1.clip(), rt::to_number(WDUM.C2.clip()), WDUM.C3.clip()};
            if (debug) {
                trace_line(" GRABANDO QDNOMX EMPLEADO " + c.EMPLEADO + " PORCENTAJE " +
                           rt::num_text(c.PORCENTAJE) + " CCOSTO " + c.CCOSTO);
            }
            QDNOMX.push_back(std::move(c));
        }
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        rt::clear_error();
        trace_line(" RECORDS QDNOMX " + std::to_string(QDNOMX.size()));
    }

    // The pension affiliations under the pension law and its ceiling in pesos.
    void CARGAR_ESE() {
        QESE.clear();
        const std::string applies = rt::clip(param("Autol:AplicaLey2381"));
        ley2381_from = rt::clip(param("Autol:PeriodoLey2381"));
        const std::string accounting = TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip();
        if (debug) {
            trace_line("  ");
            trace_line(" CARGAR_ESE Autol:AplicaLey2381 " + applies + " GLO:ANO_A & GLO:MES_M " +
                       accounting + " Autol:PeriodoLey2381 " + ley2381_from);
        }
        if (ley2381_from.empty() && applies == "S") {
            ley2381_from = "202507";
            if (debug) trace_line(" Nuevo Autol:PeriodoLey2381 " + ley2381_from);
        }
        // Blank or not a number reads 0.
        ley2381_ceiling = rt::to_number(param("Autol:topeLey2381"));
        if (applies != "S" || ley2381_from.empty() || accounting < ley2381_from) return;
        std::string sql =
            " SELECT ESE.EMPLEADO,ESE.EMP_SS,ESE.MNJACAI,ESE.CODIGOACAI FROM ESE "
            " WHERE  ESE.SERVICIO IN (SELECT SERVICIO FROM SER WHERE TIPO = " +
            FNSQLFMT("P") + ") AND " + " ESE.MNJACAI = " + FNSQLFMT("1");
        if (!GLO.FILTRO_SELF.blank()) {
            sql += " AND  ESE.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP  WHERE " +
                   GLO.FILTRO_SELF.clip() + ")";
        }
        if (debug) trace_line(" FILTRADO ESE " + sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (WDUM.next()) {
            QESE.emplace(WDUM.C1.clip(),
                         Affiliation{WDUM.C2.clip(), WDUM.C3.clip(), WDUM.C4.clip()});
        }
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        rt::clear_error();
        if (debug) trace_line(" RECORDS(QESE) " + std::to_string(QESE.size()));
        ley2381_ceiling = rt::to_number(rt::clip(LEERVSV(
            "Autol:topeLey2381", 0, "Tabla de impuesto para la Ley 2381", "Alfanumerica", "2.3")));
        if (debug) {
            trace_line(" Autol:topeLey2381 " + rt::num_text(ley2381_ceiling) + " GLO:ANO_A " +
                       TOSK::MOD.ANO_A.clip());
        }
        if (ley2381_ceiling <= 0) {
            ley2381_ceiling = 2.3;
            trace_line(" POR DEFAULT Autol:topeLey2381 " + rt::num_text(ley2381_ceiling));
        }
        LEERESSO_P(TOSK::MOD.ANO_A.clip(), "SALARIOS");
        double minimum = VSY.SAL_MIN_LEGA;
        if (minimum <= 0) {
            if (is_web_host()) {
                trace_line("Tabla ESSO SAL_MIN_LEGA = 0  Atención");
            } else {
                rt::notice("Tabla ESSO SAL_MIN_LEGA = 0  ", "Atención", rt::Icon::Hand);
            }
            VSY.clear();
            minimum = 0;
        }
        ley2381_ceiling *= minimum;
        if (debug) {
            trace_line(" ENCUENTRA Autol:topeLey2381 " + rt::num_text(ley2381_ceiling) +
                       " GLO:ANO_A " + TOSK::MOD.ANO_A.clip() + " VSY:SAL_MIN_LEGA " +
                       rt::num_text(minimum));
            trace_line("  ");
        }
    }

    // The shares of the employees' templates for the period.
    void CARGAQLDNOMX_() {
        const bool traced = debug || !param("Demla:DebugMLQXemp").empty();
        if (traced)
            trace_line(" ***CARGAQLDNOMX_ Liq:DistriDNOM_CPR " + param("Liq:DistriDNOM_CPR"));
        std::string sql;
        const bool read = posting::load_template_shares(param("Liq:DistriDNOM_CPR"), QLDNOMX, sql);
        if (traced && !sql.empty()) trace_line(" LOC:FILTRADO " + sql);
        if (!read) {
            sql_failed(sql);
            return;
        }
        if (debug == 2) {
            for (posting::TemplateShare& t : QLDNOMX) {
                trace_line(" GRABANDO QLDNOMX EMPLEADO " + t.EMPLEADO + " PORCENTAJE " +
                           rt::num_text(t.PORCENTAJE) + " CCOSTO " + t.structure["CCOSTO"] +
                           " QLDNOMX:PROYECTO " + t.structure["PROYECTO"]);
            }
        }
        if (traced) trace_line(" RECORDS QLDNOMX " + std::to_string(QLDNOMX.size()));
    }

    void concept_list() {
        QCPTO.clear();
        const std::string sql =
            "SELECT DISTINCT MLQ.CONCEPTO FROM MLQ  WHERE  " + posting::payroll_period_rows("MLQ");
        if (debug) trace_line(" CARGACPT FILTRADO " + sql);
        rt::set_clipboard(sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (WDUM.next()) QCPTO.push_back(WDUM.C1.clip());
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(sql);
        if (debug) trace_line(" RECORDS(QCPTO) " + std::to_string(QCPTO.size()));
    }

    bool has_movement(const std::string& code) const {
        for (const std::string& c : QCPTO) {
            if (c == code) return true;
        }
        return false;
    }

    void rule_loop() {
        for (const rt::RecordSnapshot& rule : QCCU) {
            if (period_failed || rt::storage_failed() || cancelled) return;
            CCU.restore(rule);
            if (!has_movement(CCU.CONCEPTO.clip())) continue;
            CPT.clear();
            CPT.CONCEPTO = CCU.CONCEPTO.clip();
            if (!CPT.get(CPT.CPTLLAVE)) continue;
            especie.clear();
            const std::string kind = up_contmlq(param("Demla:ContaEspecie"));
            if (kind == "S" || kind == "B") {
                especie = rt::clip(VARCPTGEN(CPT.CONCEPTO.str(), "No", "No", "Especie"));
            }
            TOSK::MOD.NMBTRB = "Contabilizando " + CCU.CONCEPTO.clip() + " " +
                               CPT.DESCRIPCION.clip() + " Especie ";
            if (upper_is(CCU.TP_FTE.str(), "L") && upper_is(CCU.IDF_PRV.str(), "N")) MOV_LIQ();
        }
    }

    void MOV_LIQ() {
        CPTORET = rt::clip(VARCPTGEN(CPT.CONCEPTO.str(), "No", "No", "Tosk:CPTORET"));
        std::string sql =
            "SELECT * FROM MLQ  WHERE  " + posting::payroll_period_rows("MLQ") + " AND ";
        if (rt::clip(especie).empty()) sql += " MLQ.ESTADO = " + FNSQLFMT(" ") + " AND ";
        sql += " MLQ.CONCEPTO = " + FNSQLFMT(CCU.CONCEPTO.clip()) +
               " ORDER BY MLQ.APELLIDO,MLQ.EMPLEADO";
        if (debug) trace_line(" FILTRO MLQ " + sql);
        // The concept's rows from the period's read; read on their own when that read had
        // passed them. They are read first: the line making sends statements of its own.
        const std::vector<std::string>* rows = nullptr;
        std::vector<std::string> own;
        bool failed = false;
        if (!movement.rows_of(CCU.CONCEPTO.clip(), rows, failed)) {
            if (failed) {
                sql_failed(period_movement_sql());
                return;
            }
            if (!MLQ.send_sql(sql)) {
                sql_failed(sql);
                return;
            }
            while (MLQ.next()) own.push_back(movement.packed().pack(MLQ));
            if (rt::error_code() != rt::kNoRecordAvailable) {
                sql_failed(sql);
                return;
            }
            rows = &own;
        }
        const bool blank_state_only = rt::clip(especie).empty();
        const rt::RecordSnapshot rule = CCU.snapshot();
        for (const std::string& row : *rows) {
            if (period_failed || rt::storage_failed()) return;
            movement.packed().unpack(row, MLQ);
            if (blank_state_only && !MLQ.ESTADO.blank()) continue;
            CCU.restore(rule);
            post_row();
            if (cancel_asked()) return;
        }
        CCU.restore(rule);
    }

    // The period's movement in the order the rules take it: by concept, then as each
    // concept's own read orders it.
    std::string period_movement_sql() const {
        return PeriodMovement::ordered(period_movement_rows());
    }
    std::string period_movement_rows() const {
        return "SELECT * FROM MLQ  WHERE  " + posting::payroll_period_rows("MLQ");
    }

    void post_row() {
        if (!rt::clip(especie).empty()) {
            const std::string wanted = upper_is(especie, "B") ? "2" : "1";
            if (MLQ.ESTADO.clip() != wanted) return;
        }
        if (!read_employee(MLQ.EMPLEADO.clip())) return;
        line_cco = MLQ.CCOSTO.clip();
        structure_choice();
        // An empty structure field falls back to the employee's cost centre, or the row's.
        posting::apply_rule_centre(line_cco, false, CAMPOEMP.empty() ? EMP.CCOSTO.clip() : CAMPOEMP,
                                   CAMPOMLQ.empty() ? line_cco : CAMPOMLQ);
        integral_salary_mark();
        line_concept = MLQ.CONCEPTO.clip();
        deferred_account();
        // The row and the rule as read: the pension-law split may post part of the row and
        // leave the rest, with another third party, for the row posting.
        const double kept_value = MLQ.VALOR, kept_hours = MLQ.HORAS, kept_base = MLQ.BASE;
        const std::string kept_nit = CCU.NIT.clip();
        TABLA_LEY2381(kept_value, kept_hours, kept_base);
        row_posting();
        CCU.NIT = kept_nit;
    }

    void integral_salary_mark() {
        salin = 0;
        if (!param("Cta:Integral").empty() && EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip())
            salin = 1;
    }

    void deferred_account() {
        DIFER = 0;
        line_account = CCU.CUENTA.clip();
        if (!CCU.CUENTA_DIF.blank() && deferral) {
            DIFER = 1;
            line_account = CCU.CUENTA_DIF.clip();
        }
    }

    void row_posting() {
        DISTRIBUIR_DNOX();
        if (DISTRCPTO || period_failed) return;
        if (DIFER == 0) {
            line_account = O_VERCPSRT(line_concept, line_account, line_cco, 0, "", "", salin, 0,
                                      "MLQ", static_cast<std::uint8_t>(debug > 0 ? 1 : 0));
        }
        if (rt::clip(line_account).empty()) return;
        vlr_cta = MLQ.VALOR;
        line_hours = MLQ.HORAS;
        line_base = MLQ.BASE;
        line_factor = MLQ.POR_BASE;
        line_side = CCU.TIPO.clip();
        DISTR_DNOX();
        if (DISTR_CPTO()) return;
        line_handoff();
    }

    // An employee under the pension law whose base passes the ceiling: the part up to the
    // ceiling is posted at once; the rest is left in the buffers, with the third party the
    // concept names when the rule takes the entity's.
    void TABLA_LEY2381(double kept_value, double kept_hours, double kept_base) {
        if (rt::clip(CPT.POL_PERIOD.str()) != "LQ67S") return;
        if (rt::clip(param("Autol:AplicaLey2381")) != "S") return;
        if (ley2381_from.empty() || TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() < ley2381_from)
            return;
        if (ley2381_ceiling <= 0 || QESE.empty()) return;
        if (rt::clip(VARCPTGEN(CPT.CONCEPTO.str(), "No", "No", "Tosk:AplicaLey2381")) != "S")
            return;
        auto it = QESE.find(EMP.EMPLEADO.clip());
        if (it == QESE.end() || it->second.MNJACAI != "1") return;
        if (!(MLQ.BASE > ley2381_ceiling)) return;
        const double part_value = rt::round_to(kept_value * ley2381_ceiling / kept_base, 1);
        const double part_hours = kept_hours * ley2381_ceiling / kept_base;
        MLQ.VALOR = part_value;
        MLQ.HORAS = part_hours;
        MLQ.BASE = ley2381_ceiling;
        if (debug) {
            trace_line(" TABLA_LEY2381 EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " +
                       CPT.CONCEPTO.clip() + " MLQVALORORG " + rt::num_text(kept_value) +
                       " MLQHORASORG " + rt::num_text(kept_hours) + " MLQBASEORG " +
                       rt::num_text(kept_base) + " CCUNITORG " + CCU.NIT.clip() + " TOPE " +
                       rt::num_text(ley2381_ceiling) + " VALOR " + rt::num_text(part_value));
        }
        row_posting();
        const std::string other =
            rt::clip(VARCPTGEN(CPT.CONCEPTO.str(), "No", "No", "Tosk:NitLey2381"));
        if (up_contmlq(CCU.NIT.str()).find("%ESS") != std::string::npos && !other.empty())
            CCU.NIT = other;
        MLQ.VALOR = kept_value - part_value;
        MLQ.HORAS = kept_hours - part_hours;
        MLQ.BASE = kept_base - ley2381_ceiling;
        // The rest is posted afresh: the line account as the rule gives it.
        line_concept = MLQ.CONCEPTO.clip();
        deferred_account();
    }

    // The row split over the shares of the employee's distribution template, a line (or its
    // garnishment split) per share with the share's structure, cost centre and account.
    void DISTRIBUIR_DNOX() {
        DISTRCPTO = false;
        const std::string saved = line_account;
        if (upper_is(param("Liq:DistriDNOM_CPR"), "N") || QLDNOMX.empty()) return;
        if (rt::clip(VARCPTGEN(line_concept, "No", "No", "Liq:CnsDNOMCont")) != "S") return;
        const std::string employee = EMP.EMPLEADO.clip();
        const double whole = MLQ.VALOR;
        double missing = whole;
        long ndist = 0;
        std::string template_id;
        bool last_empty = false;
        for (const posting::TemplateShare& t : QLDNOMX) {
            if (t.EMPLEADO != employee) continue;
            // The shares are counted per template, so the last share of each is its last.
            if (t.CNSDNOM != template_id) {
                template_id = t.CNSDNOM;
                ndist = 0;
                missing = whole;
            }
            line_account = saved;
            ++ndist;
            const bool last = t.NRO == ndist;
            if (t.PORCENTAJE <= 0) {
                if (last) last_empty = true;
                continue;
            }
            vlr_cta = posting::share_amount(whole, t.PORCENTAJE, last, missing);
            PORDIST = t.PORCENTAJE;
            CARGAR_EST_MULTI(t);
            const std::string kept = GLO.STRING.clip();
            GLO.STRING = line_cco;
            line_account =
                rt::clip(O_VERCPSRT(line_concept, line_account, t.CNSDNOM + t.CODIGODIST, 0, "", "",
                                    salin, 0, "DNOXM", static_cast<std::uint8_t>(debug ? 1 : 0)));
            DISTRCPTO = true;
            line_cco = t.structure.at("CCOSTO");
            GLO.STRING = kept;
            if (line_account.empty()) continue;
            line_hours = line_base = line_factor = 0;
            line_side = CCU.TIPO.clip();
            line_cco = MLQ.CCOSTO.clip();
            structure_choice();
            posting::apply_rule_centre(line_cco, false, CAMPOEMP, CAMPOMLQ);
            line_handoff();
            if (period_failed) return;
        }
        // A template whose last share is of 0 % leaves the rest of the row unposted.
        if (DISTRCPTO && last_empty && missing != 0) {
            trace_line(" DISTRIBUIR_DNOX la ultima participacion de la plantilla " + template_id +
                       " es de 0 %: quedan " + rt::num_text(missing) +
                       " sin contabilizar EMPLEADO " + employee + " CONCEPTO " + line_concept);
            rt::count_failure();
        }
    }

    void CARGAR_EST_MULTI(const posting::TemplateShare& t) {
        for (const char* f : posting::kShareFields) MLQ.set_field_text(f, t.structure.at(f));
        EMP.PROYECTO = t.structure.at("PROYECTO");
    }

    // The percentage with which the row's cost centre takes part in the employee's
    // distribution.
    void DISTR_DNOX() {
        PORDIST = 0;
        if (rt::clip(param("Tosk:MLQDistrbDNOM")) != "S" || QDNOMX.empty()) return;
        if (rt::clip(VARCPTGEN(line_concept, "No", "No", "Liq:CnsDNOM")) != "S") return;
        for (const CentreShare& c : QDNOMX) {
            if (c.EMPLEADO == EMP.EMPLEADO.clip() && c.CCOSTO == MLQ.CCOSTO.clip()) {
                PORDIST = c.PORCENTAJE;
                return;
            }
        }
    }

    // A concept paid from balances: its rows give no line of their own; the debit rule's
    // amounts and hours are gathered per employee for the balance distribution. True when
    // the row was taken.
    bool DISTR_CPTO() {
        if (!upper_is(param("Tosk:MLQDistrbCPT"), "S") || rt::clip(CPT.POL_CONSOL.str()) == "S")
            return false;
        const std::string code = CPT.CONCEPTO.str();
        CPTOANOANT = rt::clip(VARCPTGEN(code, "No", "No", "Cont:CptoAnoAnt"));
        CPTOAJUSTE = rt::clip(VARCPTGEN(code, "No", "No", "Cont:CptoAjuste"));
        if (CPTOAJUSTE.empty()) return false;
        std::string gathered = rt::clip(VARCPTGEN(code, "No", "No", "Cont:CptoGrab"));
        const std::string hours_too = rt::clip(VARCPTGEN(code, "No", "No", "Cont:GrabHrs"));
        if (gathered.empty()) gathered = MLQ.CONCEPTO.clip();
        if (CCU.TIPO.str() != "D") return true;
        const double hours =
            gathered == MLQ.CONCEPTO.clip() || EMP.ESTADO.clip() == "R" || hours_too == "S"
                ? MLQ.HORAS
                : 0;
        const auto key = std::make_pair(MLQ.EMPLEADO.clip(), gathered);
        auto it = QECSE.find(key);
        if (it == QECSE.end()) {
            Gathered g;
            g.CNSMLQ = MLQ.CNSMLQ;
            g.VALOR = MLQ.VALOR;
            g.HORAS = hours;
            g.FACTOR = TNM.HRS_DIA * O_FACTOR(EMP.JORNADA.clip());
            it = QECSE.emplace(key, g).first;
        } else {
            it->second.VALOR += MLQ.VALOR;
            it->second.HORAS += hours;
        }
        Gathered& g = it->second;
        if (g.HORAS > 0) g.DIAS = days_of(g.HORAS, g.FACTOR, key.first, key.second);
        return true;
    }

    // Hours as days of the employee's working day; no working day gives 0 days.
    static double days_of(double hours, double factor, const std::string& employee,
                          const std::string& code) {
        if (factor == 0) {
            trace_line(" DISTR_CPTO horas por dia en 0: dias en 0 EMPLEADO " + employee +
                       " CONCEPTO " + code);
            return 0;
        }
        return hours / factor;
    }

    // After the rule loop: each gathered amount taken from the employee's open balances of
    // its concept, oldest first; what they do not cover goes to the adjustment concept or,
    // for an active employee paid in days, to an advance row and the paid concept itself.
    void DISTRIBUIR_CPTO() {
        if (QECSE.empty()) return;
        const rt::RecordSnapshot rule = CCU.snapshot();
        for (const auto& [key, g] : QECSE) {
            if (period_failed || rt::storage_failed()) return;
            SALDO = g.DIAS;
            SALDOV = g.VALOR;
            MLQ.clear();
            MLQ.CNSMLQ = g.CNSMLQ;
            if (!MLQ.get(MLQ.MLQLLAVE0)) continue;
            if (!read_employee(key.first)) EMP.clear();
            rt::clear_error();
            CPTOANOANT = rt::clip(VARCPTGEN(MLQ.CONCEPTO.str(), "No", "No", "Cont:CptoAnoAnt"));
            CPTOAJUSTE = rt::clip(VARCPTGEN(MLQ.CONCEPTO.str(), "No", "No", "Cont:CptoAjuste"));
            balance_posting(key.first, key.second, g);
        }
        CCU.restore(rule);
    }

    void balance_posting(const std::string& employee, const std::string& code, const Gathered& g) {
        balance_concept = code;
        const bool in_days = upper_is(param("Tosk:MnjSalDiasDis"), "S");
        const std::string open = in_days ? " ECSE.PRDAPRACT - ECSE.PRDPAGACU > 0 AND "
                                         : " ECSE.VLRAPRACT - ECSE.VLRPAGACU > 0 AND ";
        const std::string sql = "SELECT * FROM ECSE  WHERE  ECSE.CONCEPTO = " + FNSQLFMT(code) +
                                " AND " + " ECSE.EMPLEADO = " + FNSQLFMT(employee) + " AND " +
                                open + " ECSE.ESTADO <> " + FNSQLFMT("A") + " ORDER BY ECSE.F_CONS";
        if (debug) trace_line(" DISTRIBUIR_CPTO FILTRADO " + sql);
        // The rows are read first: their lines send statements of their own.
        std::vector<rt::RecordSnapshot> rows;
        if (!ECSE.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (ECSE.next()) rows.push_back(ECSE.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            sql_failed(sql);
            return;
        }
        rt::clear_error();
        for (const rt::RecordSnapshot& row : rows) {
            if (!(SALDOV > 0) || period_failed) break;
            ECSE.restore(row);
            if (in_days) {
                if (!(SALDO > 0)) break;
                bal_days = ECSE.PRDAPRACT - ECSE.PRDPAGACU;
                if (SALDO < bal_days) bal_days = SALDO;
                // The value of the days placed at the accrual's value per day.
                bal_value = ECSE.PRDAPRACT == 0 ? 0 : ECSE.VLRAPRACT / ECSE.PRDAPRACT * bal_days;
                if (ECSE.PRDAPRACT == 0) {
                    trace_line(" DISTRIBUIR_CPTO dias causados en 0: valor en 0 EMPLEADO " +
                               employee + " CONCEPTO " + code);
                }
                if (bal_value > SALDOV) bal_value = SALDOV;
                bal_hours = bal_days * g.FACTOR;
            } else {
                bal_days = 0;
                bal_value = ECSE.VLRAPRACT - ECSE.VLRPAGACU;
                if (bal_value > SALDOV) bal_value = SALDOV;
                bal_hours = 0;
            }
            ECSE.ANO_PAG = MLQ.ANO.clip();
            ECSE.MES_PAG = MLQ.MES.clip();
            ECSE.PRD_PAG = MLQ.PERIODO.clip();
            ECSE.PRDPAG = ECSE.PRDPAG + bal_days;
            ECSE.VLRPAG = ECSE.VLRPAG + bal_value;
            if (!ECSE.put()) {
                sql_failed("ECSE " + std::to_string(ECSE.CNSECSE));
                return;
            }
            if (in_days && SALDO > 0) SALDO -= bal_days;
            SALDOV -= bal_value;
            balance_concept = ECSE.ANO.clip() < GLO.ANO.clip() ? CPTOANOANT : code;
            structure_source = "ECSE";
            balance_rules();
        }
        if (period_failed) return;
        structure_source = "EMP";
        if (!in_days) {
            if (SALDOV > 0) {
                balance_concept = CPTOAJUSTE;
                bal_value = SALDOV;
                balance_rules();
            }
        } else if (SALDO > 0 && EMP.ESTADO.blank()) {
            balance_concept = code;
            bal_value = SALDOV;
            bal_hours = SALDO * g.FACTOR;
            advance_row(code);
            balance_rules();
        } else if (SALDOV > 0) {
            balance_concept = CPTOAJUSTE;
            bal_value = SALDOV;
            bal_hours = 0;
            balance_rules();
        }
    }

    // A line per rule of the balance's concept, debit and credit.
    void balance_rules() {
        CPTORET = rt::clip(VARCPTGEN(balance_concept, "No", "No", "Tosk:CPTORET"));
        for (const rt::RecordSnapshot& rule : QCCU) {
            if (period_failed || rt::storage_failed() || cancelled) return;
            CCU.restore(rule);
            if (CCU.CONCEPTO.clip() != rt::clip(balance_concept)) continue;
            CONTAB_ECSE();
        }
    }

    void CONTAB_ECSE() {
        // What no balance row covered takes the employee's cost centre and structure.
        line_cco = structure_source == "ECSE" ? ECSE.CCOSTO.clip() : EMP.CCOSTO.clip();
        BUSCARESTESCE();
        posting::apply_rule_centre(line_cco, true, CAMPOEMP, CAMPOMLQ);
        integral_salary_mark();
        line_concept = CCU.CONCEPTO.clip();
        deferred_account();
        if (DIFER == 0) {
            line_account = O_VERCPSRT(line_concept, line_account, line_cco, 0, "", "", salin, 0,
                                      structure_source, static_cast<std::uint8_t>(debug ? 1 : 0));
        }
        if (rt::clip(line_account).empty()) return;
        vlr_cta = bal_value;
        line_hours = bal_hours;
        line_base = line_factor = 0;
        line_side = CCU.TIPO.clip();
        // A balance line carries no distribution percentage.
        PORDIST = 0;
        line_handoff();
    }

    // The structure of a balance line: the balance row's, or the employee's for what no
    // balance row covered.
    void BUSCARESTESCE() {
        const bool own = structure_source == "ECSE";
        if (const posting::StructureLevel* l = posting::structure_level(CCU.ESTRUCTURA.clip())) {
            CAMPOEMP = CAMPOMLQ = rt::clip(own ? ECSE.field_text(l->balance_field)
                                               : EMP.field_text(l->employee_field));
        }
        for (const char* f : {"AREA", "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "OFICIO", "GRUPO",
                              "SUBGRUPO", "DPTO", "CCOSTO", "UBICACION", "NIVEL", "SECCION",
                              "CLASE_EMP", "DIVISION", "SUBDIVISION", "PROYECTO", "PRODUCTO"}) {
            MLQ.set_field_text(f, rt::clip(own ? ECSE.field_text(f) : EMP.field_text(f)));
        }
        MLQ.SUC_CIA = own ? ECSE.SUCURSAL.clip() : EMP.SUC_CIA.clip();
    }

    // Days paid beyond every accrual, kept as an advance of the employee.
    void advance_row(const std::string& code) {
        ECSE.clear();
        ECSE.EMPLEADO = EMP.EMPLEADO.clip();
        ECSE.ANO = GLO.ANO.clip();
        ECSE.MES = GLO.MES.clip();
        ECSE.PRD = GLO.PRD.clip();
        ECSE.CONCEPTO = code;
        ECSE.F_CONS = CPR.F_FIN;
        ECSE.INDICE = "CCOSTO";
        ECSE.DATOINDICE = EMP.CCOSTO.clip();
        ECSE.PRDAPRACT = 0;
        ECSE.VLRAPRACT = 0;
        ECSE.PRDPAGACU = SALDO;
        ECSE.VLRPAGACU = SALDOV;
        ECSE.ESTADO = "A";
        for (const char* f :
             {"DPTO", "CCOSTO", "SECCION", "AREA", "NIVEL", "UBICACION", "GRUPO", "SUBGRUPO",
              "PROYECTO", "CDG_CCF", "DIVISION", "SUBDIVISION", "REL_LABORAL", "REL_SINDICAL",
              "TP_CONTR", "PRODUCTO", "OFICIO", "CLASE_EMP"}) {
            ECSE.set_field_text(f, rt::clip(EMP.field_text(f)));
        }
        ECSE.SUCURSAL = EMP.SUC_CIA.clip();
        // The period's payroll, so that a new posting of the period finds the row again.
        ECSE.TIPO_NOM = GLO.TIPO_NOM.clip();
        ECSE.CLASE_NOM = GLO.CLASE_NOM.clip();
        if (!ECSE.add()) sql_failed("ECSE " + EMP.EMPLEADO.clip());
    }

    // The line, or one line per claimant of the row's garnishment.
    void line_handoff() {
        claimant.clear();
        if (upper_is(param("Tosk:MLQDistrbEBM"), "S")) {
            std::vector<std::pair<std::string, double>> shares;
            std::string sql;
            if (!posting::garnishment_claimants(MLQ.EMPLEADO.clip(), CCU.CONCEPTO.clip(),
                                                MLQ.N_PRESTAMO.clip(), shares, sql)) {
                sql_failed(sql);
                return;
            }
            for (const auto& [who, value] : shares) {
                vlr_cta = value;
                line_hours = 0;
                claimant = who.empty() ? std::string(" ") : who;
                ADICIONARMCN();
            }
            if (!shares.empty()) return;
            claimant.clear();
        }
        ADICIONARMCN();
    }

    void structure_choice() {
        const posting::StructureLevel* l = posting::structure_level(CCU.ESTRUCTURA.clip());
        if (!l) return;
        CAMPOEMP = EMP.field_text(l->employee_field);
        CAMPOMLQ = MLQ.field_text(l->movement_field);
    }

    void account_description() {
        MCN.DESCRIPCION = "NOMINA ";
        const std::string source = up_contmlq(param("Mcn:DescripCta"));
        if (source == "PUC") {
            // The chart's name of each account read once for the run, its row with it.
            auto it = account_names.find(MCN.COD_CONTABLE.clip());
            if (it == account_names.end()) {
                std::string name = posting::account_name(source, MCN.COD_CONTABLE.clip(), {});
                it = account_names
                         .emplace(MCN.COD_CONTABLE.clip(), KeptAccount{name, PUC.snapshot()})
                         .first;
            } else {
                PUC.restore(it->second.row);
            }
            account_name = it->second.name;
        } else {
            account_name = posting::account_name(source, MCN.COD_CONTABLE.clip(), account_name);
        }
        if (!rt::clip(account_name).empty()) MCN.DESCRIPCION = account_name;
        if (upper_is(param("Tosk:GenDesNormal"), "S")) {
            MCN.DESCRIPCION = MCN.DESCRIPCION.clip() + " " + EMP.TIPO_NOM.clip() +
                              EMP.CLASE_NOM.clip() + " " + GLO.ANO.clip() + GLO.MES.clip() +
                              GLO.PRD.clip();
        }
    }

    void ASIGNANIT() {
        const std::string kind = CCU.IND_TERCERO.str();
        const std::string source = param("Demla:CntMLQNit");
        posting::set_line_third_party(
            {.claimant = claimant,
             .kind = kind,
             .entity_source = source,
             .unfound_fails = true,
             .identity_is_nit = rt::to_number(param("Tosk:NativaMCH")) == 1,
             .upper_nit = true});
    }

    void structure_copy() {
        const std::string mode = up_contmlq(param("Demla:GenPrvDatMLQ"));
        if (mode == "S") {
            MCN.UBICACION = MLQ.UBICACION.str();
        } else if (mode == "T" || mode == "IG") {
            MCN.SUCURSAL = MLQ.SUC_CIA.clip();
            for (const char* f :
                 {"UBICACION", "AREA", "CCOSTO", "DPTO", "GRUPO", "SUBGRUPO", "SECCION", "NIVEL",
                  "DIVISION", "SUBDIVISION", "PROYECTO", "OFICIO", "TIPO_NOM", "CLASE_NOM",
                  "REL_SINDICAL", "REL_LABORAL", "CLASE_EMP", "CDG_CCF"}) {
                MCN.set_field_text(f, rt::clip(MLQ.field_text(f)));
            }
            MCN.SUCURSAL_G = MLQ.SUCURSAL.clip();
            if (mode == "IG") {
                if (MCN.UBICACION.blank()) MCN.UBICACION = EMP.UBICACION.clip();
                if (MCN.SUCURSAL.blank()) MCN.SUCURSAL = EMP.SUC_CIA.clip();
                if (MCN.COD_CONTABLE.clip() == "2505010101") {
                    MCN.CCOSTO = "";
                    MCN.PROYECTO = "";
                    MCN.AREA = "";
                }
                if (!MCN.PROYECTO.blank()) {
                    const auto x = O_TRAEDST_DTX("MCN", MCN.PROYECTO.clip(), "Proyecto");
                    const std::string area =
                        x == 1 ? DTS.SUBGRUPO_CONTABLE.clip() : DTX.SUBGRUPO_CONTABLE.clip();
                    if (!area.empty()) MCN.AREA = area;
                }
            }
        }
    }

    void ADICIONARMCN() {
        held_lines.making(true);
        struct Made {
            HeldLines& held;
            ~Made() { held.making(false); }
        } made_here{held_lines};
        MCN.clear();
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = upper_is(MNJCBTE, "2") ? rt::clip(COMPROBANTE) : CCU.COMPROBANTE.clip();
        MCN.COD_CONTABLE = rt::clip(line_account);
        MCN.DOCUMENTO = GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
        MCN.F_TRANS = CPR.F_FIN;
        if (upper_is(FTRANS, "F")) MCN.F_TRANS = MLQ.F_LIQ.date;
        account_description();
        MCN.CONVENIO = MLQ.CONVENIO.str();
        MCN.DOCTO_REF = docto_ref;
        MCN.CCOSTO = MLQ.CCOSTO.clip();
        MCN.DIVISION = EMP.DIVISION.clip();
        ASIGNANIT();
        posting::fill_period_line(vlr_cta, line_hours, line_side, param("Tosk:MLQMCNRound"));
        MCN.ANO = CPC.ANO.clip();
        MCN.MES = CPC.MES.clip();
        MCN.BASE = line_base;
        MCN.FACTOR = line_factor;
        MCN.FORMAPAGO = MLQ.FORMAPAGO.str();
        MCN.PRODUCTO = EMP.PRODUCTO.clip();
        posting::set_line_currency(vlr_cta, OTRMND, TASACAM, MNDDES, PORDIST);
        MCN.CCOSTO = MLQ.CCOSTO.clip();
        structure_copy();
        posting::place_line_structure(line_cco, param("Tosk:UsaOtroCCEqu"),
                                      param("Demla:CCOSTOEQV"), param("Tosk:MLQBlancoEst"));
        MCN.CPTORET = CPTORET;
        MCN.N_PRESTAMO = MLQ.N_PRESTAMO.str();
        MCN.CNSEMPZ = MLQ.CNSEMPZ;
        if (param("Tosk:MLQGrabNom") == "S")
            MCN.CNSEMPP = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        MCN.NROCONTRATO = EMP.NROCONTRATO.str();
        MCN.CNSVORN = WEP.ID_WEB;
        if (param("Tosk:GrabN_Cheque") == "S" && !MCN.N_PRESTAMO.blank() &&
            MCN.IND_APLICA.clip() == "2") {
            MCN.N_CHEQUE = MCN.N_PRESTAMO.clip();
        }
        // The five lines that follow a line are a developer's reading: written with the run's
        // debug switch on (a month's posting wrote some 15 MB of them a thousand employees).
        if (held_lines.holds()) {
            // On a server the line waits with what its adding writes to the trace.
            std::optional<LineTrace> traced;
            if (debug) traced.emplace();
            if (!traced) {
                held_lines.hold(MCN.snapshot(), std::move(traced), *current);
                return;
            }
            LineTrace& made = *traced;
            made.before_number = " ---**SE CREO COMPROBANTE " + MCN.COMPROBANTE.clip() + " PARA " +
                                 MCN.COD_CONTABLE.clip() + " mcn:cnsMCN ";
            made.after_number = " MCN:VALOR " + rt::num_text(MCN.VALOR) + " MCN:CCOSTO " +
                                MCN.CCOSTO.str() + " MCN:PRODUCTO " + MCN.PRODUCTO.str() +
                                " EMP:PRODUCTO " + EMP.PRODUCTO.str() + " MLQ:PRODUCTO " +
                                MLQ.PRODUCTO.str();
            made.rest[0] = "      COMPANIA " + MCN.COMPANIA.clip() + " DIVISION " +
                           MCN.DIVISION.clip() + " MCN:CNSVORN " + std::to_string(MCN.CNSVORN);
            made.rest[1] = "      Para el Periodo Contable " + GLO.CIAUSR.clip() +
                           TOSK::MOD.ANO_A.str() + TOSK::MOD.MES_M.str() + " Nomina " +
                           GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + " Periodo " +
                           GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str();
            made.rest[2] = " Tosk:GrabN_Cheque " + param("Tosk:GrabN_Cheque") + " MCN:N_PRESTAMO " +
                           MCN.N_PRESTAMO.clip() + " MCN:IND_APLICA " + MCN.IND_APLICA.clip() +
                           " MCN:N_CHEQUE " + MCN.N_CHEQUE.clip();
            made.rest[3] = "  ";
            held_lines.hold(MCN.snapshot(), std::move(traced), *current);
            return;
        }
        line_added(MCN.add(), *current);
        if (!debug) return;
        const McnTable& mcn = MCN;
        trace_text(" ---**SE CREO COMPROBANTE ", rt::clip_view(mcn.COMPROBANTE), " PARA ",
                   rt::clip_view(mcn.COD_CONTABLE), " mcn:cnsMCN ", std::to_string(mcn.CNSMCN),
                   " MCN:VALOR ", rt::num_text(mcn.VALOR), " MCN:CCOSTO ", mcn.CCOSTO.str(),
                   " MCN:PRODUCTO ", mcn.PRODUCTO.str(), " EMP:PRODUCTO ", EMP.PRODUCTO.str(),
                   " MLQ:PRODUCTO ", MLQ.PRODUCTO.str());
        trace_text("      COMPANIA ", rt::clip_view(mcn.COMPANIA), " DIVISION ",
                   rt::clip_view(mcn.DIVISION), " MCN:CNSVORN ", std::to_string(mcn.CNSVORN));
        trace_text("      Para el Periodo Contable ", rt::clip_view(GLO.CIAUSR),
                   TOSK::MOD.ANO_A.str(), TOSK::MOD.MES_M.str(), " Nomina ",
                   rt::clip_view(GLO.TIPO_NOM), rt::clip_view(GLO.CLASE_NOM), " Periodo ",
                   GLO.ANO.str(), GLO.MES.str(), GLO.PRD.str());
        trace_text(" Tosk:GrabN_Cheque ", param("Tosk:GrabN_Cheque"), " MCN:N_PRESTAMO ",
                   rt::clip_view(mcn.N_PRESTAMO), " MCN:IND_APLICA ", rt::clip_view(mcn.IND_APLICA),
                   " MCN:N_CHEQUE ", rt::clip_view(mcn.N_CHEQUE));
        trace_line("  ");
    }
};

}  // namespace

namespace DEMLA {

const PostingRun& last_posting() {
    return g_last_contmlq;
}

std::string posting_request(std::string_view year, std::string_view month,
                            std::string_view voucher_handling, std::string_view voucher,
                            std::string_view other_currency, double rate,
                            std::string_view currency) {
    auto field = [](std::string_view v, std::size_t n) {
        std::string s(v.substr(0, std::min(v.size(), n)));
        s.resize(n, ' ');
        return s;
    };
    std::string in = field(year, 4) + field(month, 2) + field(voucher_handling, 1) +
                     field(voucher, 20) + field(other_currency, 1);
    char raw[sizeof(double)];
    std::memcpy(raw, &rate, sizeof(double));
    in.append(raw, sizeof(double));
    in += field(currency, 3);
    return in;
}

void post_payroll_request(std::string_view request,
                          const std::map<std::string, std::string>& switches, bool other_currency) {
    g_last_contmlq = PostingRun{};
    WEP.PROCESO = "demla:WicContMLQ";
    // The month and its periods held as the command holds them: never beside a payroll of
    // the same period still running, nor another posting of the month.
    data::WriterLocks locks;
    const std::string year = rt::clip(request.substr(0, std::min<std::size_t>(4, request.size())));
    const std::string month = rt::clip(
        request.size() > 4 ? request.substr(4, std::min<std::size_t>(2, request.size() - 4))
                           : std::string_view());
    if (take_process_locks(locks, "demla:WicContMLQ", payroll_posting_locks(year, month),
                           "CONTABILIZACION NO REALIZADA",
                           g_last_contmlq.refusal) != data::WriterLocks::Outcome::Taken)
        return;
    GLO.TREG = 0;
    GLO.REGCPT = 0;
    rt::OpenedHere ccu(CCU), mcn(MCN), mlq(MLQ), emp(EMP), cpt(CPT), cpr(CPR), cpc(CPC), puc(PUC),
        vsy(VSY), wdum(WDUM), wqbs(WQBS), ecse(ECSE), tnm(TNM);
    ContMlq p;
    p.read_parameters();
    // The window's trace switches for this run.
    for (const auto& [key, value] : switches) p.params[key] = value;
    p.debug = static_cast<int>(rt::to_number(p.param("Demla:DebugMLQMCN")));
    p.OTRMND = other_currency;
    // The shared routines' debug lines (the structure codes looked up) follow the run's switch.
    rt::SharedDebugLines shared_debug(p.debug != 0);
    posting::run_posting_request(
        "Para el Proceso Demla:WicContMLQ - Contabilización de Nomina Periodica ",
        [&] { return p.web_checks(request); }, [&] { p.run(); });
}

void WICCONTMLQ(std::string_view request) {
    if (is_web_host()) {
        post_payroll_request(request, {}, false);
        return;
    }
    // From the menu, whatever the text holds: the window.
    run_payroll_window();
}

}  // namespace DEMLA
