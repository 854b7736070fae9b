// The frame the posting orders of `nomina post` share: the options' checks, the right, the
// vouchers and calendars, the locks, the window driven, and the summary per voucher with the
// failures counted.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/writer_locks.h"

namespace rt {
struct Act;
}  // namespace rt

namespace host {

class Output;

// A month typed with one digit, written with two.
std::string post_month(const std::string& month);
// The accounting year and month of a posting's options: a year of four digits and a month of
// 1 to 12 (false and `why` when not). An empty one is left to its default unless `required`.
bool check_accounting_period(const std::string& year, const std::string& month, std::string& why,
                             bool required = false);

// 0 when the user has the right to the procedure key; else the exit status of the refusal.
int post_refused_without_right(const char* key, Output& output);
// 0 when the company's CBT holds the voucher; 2 (said on `err`) when not, 5 on storage.
int post_voucher_missing(const std::string& voucher, std::ostream& err);
// 0 when the company's accounting calendar holds the month (its CPC row then in the buffer
// while CPC is open); 2 when not, said on `err` as "`what` AAAA/MM no está en el calendario
// contable de CIA`after`"; 5 on storage.
int post_accounting_month_missing(const std::string& year, const std::string& month,
                                  std::ostream& err, const char* what = "el periodo contable",
                                  const char* after = "");
// 0 when the payroll calendar holds `period` of the globals' type, class, year and month (its
// CPR row then in the buffer); 2 when not (said on `err`), 5 on storage.
int post_payroll_period_missing(const std::string& period, std::ostream& err);
// A payroll period as the summaries and the locks name it: "TIPO/CLASE AAAA-MM-PERIODO".
std::string post_period_text(const std::string& type, const std::string& payroll_class,
                             const std::string& year, const std::string& month,
                             const std::string& period);
// The accounting movement's lines (MCN) of an accounting month from one payroll period, under
// the reference `reference`, as a condition of a statement.
std::string post_period_lines(const std::string& year, const std::string& month,
                              const std::string& type, const std::string& payroll_class,
                              const std::string& payroll_year, const std::string& payroll_month,
                              const std::string& period, const std::string& reference);

// Takes the locks `asks` of a writing process (legal/process_locks.h) into `locks`: 0, or 4
// when another run holds one (said on `err` after `refused`, naming the holder), 5 on storage.
int post_take_locks(data::WriterLocks& locks, const std::string& process,
                    const std::vector<data::LockAsk>& asks, std::ostream& err,
                    const char* refused = "CONTABILIZACION NO REALIZADA");

// The provisions ("V") or parafiscal contributions ("P") as their posting and its
// adjustment run them: the kind and its description in the globals.
void post_set_provision_kind(const std::string& kind);

// One entry of a summary's list: the voucher or the account, the account's name, and its
// debits and credits, as the summary's statement gives them.
struct PostSummaryEntry {
    std::string key, name;
    double debits = 0, credits = 0;
};
using PostSummaryList = std::vector<PostSummaryEntry>;

// The lists post_print_vouchers and post_print_accounts read, for several wheres over the
// lines of one accounting month, read in one pass over those lines (on SQLite; on a server
// each list is its own statement): each list as its own statement gives it, to the cent.
class PostMonthSummary {
  public:
    // `month`: the month's lines (every other where selects among them); `vouchers`: the
    // wheres whose vouchers are listed; `accounts`: the where whose accounts are. False
    // when the statement failed.
    bool read(const std::string& month, const std::vector<std::string>& vouchers,
              const std::string& accounts);
    // The same lists, each read by its own statement.
    bool read_each(const std::vector<std::string>& vouchers, const std::string& accounts);
    const PostSummaryList& vouchers(std::size_t i) const { return vouchers_.at(i); }
    const PostSummaryList& accounts() const { return accounts_; }

  private:
    std::vector<PostSummaryList> vouchers_;
    PostSummaryList accounts_;
};

// Per voucher of the lines `where` selects: debits, credits and "cuadrado" or the
// difference; false when the statement failed. `balanced` turns false on a difference.
bool post_print_vouchers(const std::string& where, const std::string& indent, std::ostream& out,
                         nlohmann::ordered_json& vouchers, bool& balanced);
// The same of a list read already.
void post_print_vouchers(const PostSummaryList& list, const std::string& indent, std::ostream& out,
                         nlohmann::ordered_json& vouchers, bool& balanced);
// Per account of the lines `where` selects.
bool post_print_accounts(const std::string& where, std::ostream& out, nlohmann::ordered_json& doc);
void post_print_accounts(const PostSummaryList& list, std::ostream& out,
                         nlohmann::ordered_json& doc);
// One voucher of what a run wrote: its lines, debits, credits and "cuadrado" or the
// difference, said on `out`; its entry of the summary.
nlohmann::ordered_json post_print_voucher_total(const std::string& voucher, long lines,
                                                double debits, double credits, std::ostream& out);
template <class Totals>
nlohmann::ordered_json post_print_voucher_totals(const Totals& totals, std::ostream& out) {
    nlohmann::ordered_json vouchers = nlohmann::ordered_json::array();
    for (const auto& v : totals)
        vouchers.push_back(post_print_voucher_total(v.voucher, v.lines, v.debits, v.credits, out));
    return vouchers;
}
// A list of what a run loaded: "`label` (N): a b c" on `out`, the items under `key` of `doc`.
void post_print_list(const char* label, const char* key, const std::vector<std::string>& items,
                     std::ostream& out, nlohmann::ordered_json& doc);

// The storage error said on `err`: 5.
int post_storage(std::ostream& err);
// A posting's window, opened by `open`, driven by `acts` on this terminal (or in batch mode:
// its questions take their continue branch); a window left waiting and an action it refused
// are said on `out`. `more` scripts the other windows it opens, by their keys.
void post_drive_window(const char* key, std::vector<rt::Act> acts,
                       const std::function<void()>& open, std::ostream& out,
                       std::vector<std::pair<std::string, std::vector<rt::Act>>> more = {},
                       bool batch = false);
// The periods to post into GLO.QCN, as `nomina post` takes them: the one of the period
// options named by `period` (checked against the calendar), or every period of the month.
// 0 when there is one at least; otherwise the status, said on `err`.
int post_queue_periods(const std::string& period, const std::string& year, const std::string& month,
                       std::ostream& err);

// One run of a posting order: its output, the locks it holds, the summary's document and
// the failures counted from `start`.
class PostRun {
  public:
    explicit PostRun(Output& output);

    // The options as `check` takes them: 0; refused, 2 with the reason said on `err`.
    template <class Options>
    int check(const Options& o, bool (*checks)(const Options&, std::string&)) {
        std::string why;
        return checks(o, why) ? 0 : refuse(why);
    }
    // Options refused: said on `err` as the command's words, 2.
    int refuse(const std::string& why);
    // The accounting period of the run in its summary's document.
    void accounting_period(const std::string& year, const std::string& month);
    // The locks of a process as its window takes them (legal/process_locks.h): 0, or 4 when
    // another run holds one (said on `err` after `refused`, naming the holder), 5 on storage.
    int take(const std::string& process, const std::vector<data::LockAsk>& asks,
             const char* refused = "CONTABILIZACION NO REALIZADA");
    // The failures of the run are counted from here.
    void start();
    long failures() const;
    // A run its posting refused, or that never started: "nomina: `said`" on `err`, the
    // refusal in the document, a failure counted when the run counted none.
    void not_run(const std::string& said, const std::string& refusal);
    // A storage error of the run: said, 5; else 0.
    int storage_failed() const;
    // The end: "`label`: N" with the failures counted, the document (with whether the
    // vouchers balance, when known) given when `json`, the locks released; 1 when something
    // failed or `failed`, else 0.
    int finish(const std::string& label, bool json, std::optional<bool> balanced = std::nullopt,
               bool failed = false);

    std::ostream& out;
    std::ostream& err;
    nlohmann::ordered_json doc;
    std::vector<std::unique_ptr<data::WriterLocks>> process_locks;

  private:
    Output& output_;
    long failures_before_ = 0;
};

}  // namespace host
