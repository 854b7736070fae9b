// Named parameters: the read that creates a missing row, and the loading of a process's
// parameters into the process's parameter queue.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/bram.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/vsv.h"
#include "data/tables/vsvv.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Widths of the columns a parameter is found by.
constexpr std::size_t kKeyWidth = 50;
constexpr std::size_t kRelationWidth = 2;
constexpr std::size_t kArgumentWidth = 20;

// The text as its column keeps it: clipped and cut at the column's width. A key looked up
// longer than it is stored would never be found again, and every read would add a row.
std::string as_stored(std::string_view text, std::size_t width) {
    return rt::clip(rt::first_chars(rt::clip(text), width));
}

std::string folded_named_params(std::string_view text) {
    return rt::upper(rt::clip(text));
}

struct AheadRows;

struct LeerVsv {
    AheadRows* AHEAD = nullptr;  // the run's rows read ahead, when this read may take them
    std::string KEY;             // the caller's key, clipped
    std::string IDVARIABLE;      // the key as stored
    std::string RELACION;
    std::string ARGUMENTO;
    bool UNQUALIFIED = true;  // relation empty or "No": the row is the key's, whatever it holds
    std::string DESCRIPCION, TP_VARIABLE, DEFAULT_;
    std::uint8_t WARN = 0;
    bool WARNED = false;  // the read gave its warning
    std::string RESULTADO;
    bool CHANGED = false;
    bool ROW_EXISTS = true;  // false when the new row could not be added
    bool CREATED = false;    // the read tried to add the row

    // What a failed read of the parameter is, in the office's words.
    std::string unread() const {
        return "no se pudo leer el parámetro " + KEY + rt::failure_cause();
    }

    // The parameter's rows, each whole (the first one the database gives is the parameter's).
    std::string lookup_statement() const {
        if (UNQUALIFIED) {
            return "SELECT * FROM VSV  WHERE  VSV.IDVARIABLE = " + FNSQLFMT(rt::upper(IDVARIABLE));
        }
        return "SELECT * FROM VSV  WHERE  VSV.IDVARIABLE = " + FNSQLFMT(rt::upper(IDVARIABLE)) +
               " AND " + " VSV.RELACION   = " + FNSQLFMT(rt::upper(RELACION)) + " AND " +
               " VSV.ARGUMENTO  = " + FNSQLFMT(rt::upper(ARGUMENTO));
    }

    bool FROM_AHEAD();

    // The row of the parameter into VSV's buffer, read whole in the one statement; false
    // when there is none.
    bool FIND() {
        if (AHEAD && FROM_AHEAD()) return true;
        std::string statement = lookup_statement();
        if (!VSV.send_sql(statement)) {
            const rt::FailureNamed named(unread());
            full_sql_stop(statement);
        }
        // The first row the database gives; the statement asks for no order. None is a
        // record not found, as a read of the row by its key says it.
        if (VSV.next()) return true;
        rt::set_error(rt::kRecordNotFound);
        return false;
    }

    void CREATE() {
        // Another process may add the row meanwhile: found again, it is the database's.
        CREATED = true;
        AHEAD = nullptr;
        VSV.clear();
        VSV.IDVARIABLE = IDVARIABLE;
        VSV.RELACION = UNQUALIFIED ? "No" : RELACION;
        VSV.ARGUMENTO = UNQUALIFIED ? "No" : ARGUMENTO;
        VSV.DESCRIPCION = DESCRIPCION;
        VSV.TP_VARIABLE = TP_VARIABLE;
        VSV.DATO = DEFAULT_;
        VSV.DATO_DF = DEFAULT_;
        VSV.PROCESO = WEP.PROCESO.clip();
        if (!VSV.add()) {
            const std::string cause = rt::failure_cause();
            const std::string words = rt::error_text() + " EN ADD VSV  VSV:IDVARIABLE " +
                                      rt::upper(KEY) + " " + rt::driver_message() + " " +
                                      std::to_string(rt::error_code());
            // Insert or read: the row another process made meanwhile is the parameter's
            // (the key is unique), so that readers at once get one row and one value.
            if (rt::error_code() == rt::kDuplicateKey) {
                const rt::RecordSnapshot refused = VSV.snapshot();
                if (FIND()) {
                    rt::clear_error();
                    return;
                }
                VSV.restore(refused);
            }
            ROW_EXISTS = false;
            if (!is_web_host()) {
                write_stop(words);
            } else {
                // No box under the web host, but the trace says it and it is counted: the
                // run must not end as a success with a parameter that could not be stored.
                trace_line(words);
                rt::count_failure("no se pudo guardar el parámetro " + KEY + cause);
                VSV.clear();
            }
        }
        if (WARN && VSV.DATO.blank()) {
            WARNED = true;
            show_notice(
                "Para La Variable " + KEY + " Revise el Dato", "En Variables de Usuario",
                rt::Icon::Exclamation,
                "Para La Variable " + KEY + " Revise el Dato " + " En Variables de Usuario");
        }
        // Without a row there is no id to learn: the connection's last id would be another
        // row's, and the update below would write this empty record over it.
        if (ROW_EXISTS) VSV.CNSVSV = O_TRAE_IDENT("VSV", 1, 0);
    }

    void YEARLY_VALUE() {
        rt::OpenedHere vsvv(VSVV);
        std::string statement =
            " SELECT VSVV.CNSVSV,VSVV.CNSVSVV,UPPER(VSVV.IDVARIABLE) FROM VSVV  WHERE  "
            "VSVV.CNSVSV = " +
            FNSQLFMT(VSV.CNSVSV) + " AND " +
            " VSVV.IDVARIABLE = " + FNSQLFMT(rt::upper(IDVARIABLE)) + " AND " +
            " VSVV.ANO = " + FNSQLFMT(GLO.ANO);
        if (!VSVV.send_sql(statement)) {
            const rt::FailureNamed named(unread());
            short_stop();
        }
        bool found = false;
        // The year's row, read in full by its own id.
        if (VSVV.next()) found = VSVV.get(VSVV.VSVVLLAVE0);
        if (found) {
            RESULTADO = VSVV.DATO.clip();
            return;
        }
        RESULTADO.clear();
        if (WARN) {
            WARNED = true;
            show_notice("La Variable " + KEY + " Con Vigencia no se encuentra definida", "",
                        rt::Icon::Exclamation,
                        "La Variable " + KEY + " Con Vigencia no se encuentra definida ");
        }
    }

    void RECORD_PROCESS() {
        std::string process = WEP.PROCESO.clip();
        // An empty process key has nothing to record; appended, it would add a "," to the
        // list at every read.
        if (process.empty()) return;
        std::string list = VSV.PROCESO.clip();
        if (rt::instring(rt::upper(process), rt::upper(list)) != 0) return;
        VSV.PROCESO = list.empty() ? process : list + "," + process;
        CHANGED = true;
    }

    void REFRESH_DEFAULT() {
        if (folded_named_params(VSV.DATO.str()) == folded_named_params(VSV.DATO_DF.str())) return;
        VSV.DATO_DF = DEFAULT_;
        CHANGED = true;
    }

    std::string run() {
        rt::OpenedHere vsv(VSV);
        if (!FIND()) CREATE();
        RESULTADO = VSV.DATO.clip();
        if (!ROW_EXISTS) return RESULTADO;
        if (VSV.VIGENCIA != 0) YEARLY_VALUE();
        RECORD_PROCESS();
        REFRESH_DEFAULT();
        // A failure of this update is not reported: the value read is right either way.
        if (CHANGED) VSV.put();
        return RESULTADO;
    }
};

// Printable ASCII alone: a key whose comparison without case the client makes as the
// database makes it.
bool plain_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= ' ' && ch <= '~'; });
}

// On a server, the rows of the parameters the run's process read before (its name in a row's
// list), read in one statement at the run's first read that goes past the kept ones: a first
// read of one of them in the run then sends nothing, where each took a round trip. Only the
// rows of a key whose every row the statement read in full are kept, each key's rows under
// the key in capitals; a row the read would write (its process not listed, or its value
// apart from its stored default) is read again as before.
struct AheadRows {
    bool read = false;
    std::string process;  // the process they were read for
    std::unordered_map<std::string, std::vector<rt::RecordSnapshot>> rows;

    void read_for(const std::string& for_process) {
        read = true;
        process = for_process;
        rows.clear();
        if (!rt::thread_connection().postgres() || process.empty()) return;
        // A key is taken whole, or not at all when one of its rows holds a text the buffer
        // would not give back as stored (a blank at its end, longer than its field, other
        // than printable ASCII).
        const std::string sql =
            "SELECT * FROM VSV WHERE VSV.IDVARIABLE IN (SELECT A.IDVARIABLE FROM VSV A WHERE "
            "strpos(upper(A.PROCESO::text), upper(" +
            FNSQLFMT(process) +
            ")) > 0) AND VSV.IDVARIABLE NOT IN (SELECT B.IDVARIABLE FROM VSV B WHERE "
            "(B.IDVARIABLE::text || B.RELACION::text || B.ARGUMENTO::text) ~ '[^ -~]' OR "
            "B.IDVARIABLE::text <> rtrim(B.IDVARIABLE::text) OR B.RELACION::text <> "
            "rtrim(B.RELACION::text) OR B.ARGUMENTO::text <> rtrim(B.ARGUMENTO::text) OR "
            "char_length(B.IDVARIABLE::text) > " +
            std::to_string(kKeyWidth) + " OR char_length(B.RELACION::text) > " +
            std::to_string(kRelationWidth) + " OR char_length(B.ARGUMENTO::text) > " +
            std::to_string(kArgumentWidth) + ")";
        if (!VSV.send_sql(sql)) {
            rt::clear_error();
            return;
        }
        while (VSV.next()) rows[rt::upper(VSV.IDVARIABLE.clip())].push_back(VSV.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) rows.clear();
        rt::clear_error();
    }
};

bool LeerVsv::FROM_AHEAD() {
    AheadRows& ahead = *AHEAD;
    const std::string process = WEP.PROCESO.clip();
    if (!ahead.read) ahead.read_for(process);
    if (ahead.process != process || ahead.rows.empty()) return false;
    if (!plain_ascii(IDVARIABLE) || !plain_ascii(RELACION) || !plain_ascii(ARGUMENTO)) return false;
    const auto key = ahead.rows.find(rt::upper(IDVARIABLE));
    if (key == ahead.rows.end()) return false;
    // The unqualified read takes the key's one row (of several, the database's first is
    // not known here); the qualified one the row of its relation and argument.
    const rt::RecordSnapshot* found = nullptr;
    if (UNQUALIFIED) {
        if (key->second.size() != 1) return false;
        found = &key->second.front();
    } else {
        const std::string relation = rt::upper(RELACION), argument = rt::upper(ARGUMENTO);
        for (const rt::RecordSnapshot& row : key->second) {
            VSV.restore(row);
            if (rt::upper(VSV.RELACION.clip()) != relation ||
                rt::upper(VSV.ARGUMENTO.clip()) != argument)
                continue;
            if (found) return false;
            found = &row;
        }
        if (!found) return false;
    }
    VSV.restore(*found);
    if (rt::instring(rt::upper(process), rt::upper(VSV.PROCESO.clip())) == 0 ||
        folded_named_params(VSV.DATO.str()) != folded_named_params(VSV.DATO_DF.str()))
        return false;
    rt::clear_error();
    return true;
}

// The reads kept while a KeptParameters lives. Each thread keeps its own (the record
// buffers are per thread); a generation tells a thread that what it kept belongs to a run
// that has ended.
std::atomic<int> kept_scopes{0};
std::atomic<unsigned> kept_generation{0};
// The calling thread's reads that went past its kept calls (each may keep, find changed or
// forget a read), and its answers' stamp with the generation and reads it was given for.
struct AnswersStamp {
    std::uint64_t reads_past_kept = 0;
    std::uint64_t stamp = 0;
    std::uint64_t stamp_reads = 0;
    unsigned stamp_generation = 0;
};
thread_local AnswersStamp t_answers;

struct KeptRead {
    std::string signature;  // everything else the read depended on
    std::string writer;     // what of it a read writes to the row: the process and default
    std::string value;
    rt::RecordSnapshot vsv;
    // A read that failed is no longer kept (its entry stays, so that the calls that point
    // at it stay valid). Each keeping has its own stamp: a call that saw this stamp saw
    // this signature.
    bool valid = false;
    std::uint64_t stamp = 0;
};

// A call as the caller wrote it, each word apart, with the read it gave: the same words
// give the same row and signature, without working them out again.
struct KeptCall {
    std::string key, description, type, def, relation, argument, process, year;
    std::uint8_t warn = 0;
    KeptRead* read = nullptr;  // a node of KeptReads::reads, which only a new run clears
    std::uint64_t stamp = 0;   // the read's stamp when its signature was this call's
    std::string signature;

    bool same(std::string_view k, std::string_view d, std::string_view t, std::string_view df,
              std::string_view r, std::string_view a, std::string_view p, std::string_view y,
              std::uint8_t w) const {
        return key == k && description == d && type == t && def == df && relation == r &&
               argument == a && process == p && year == y && warn == w;
    }
};

struct KeptReads {
    unsigned generation = 0;
    std::uint64_t last_stamp = 0;
    // The reads of each row, one a signature (the same words in another year, say): a
    // deque, so that the calls keep pointing at their reads as more are kept.
    std::map<std::tuple<std::string, std::string, std::string>, std::deque<KeptRead>> reads;
    // The calls by the hash of their key as written.
    std::unordered_map<std::size_t, std::vector<KeptCall>> calls;
    AheadRows ahead;
};

KeptReads& kept_reads() {
    thread_local KeptReads k;
    unsigned now = kept_generation.load();
    if (k.generation != now) {
        k.calls.clear();
        k.reads.clear();
        k.ahead = AheadRows{};
        k.generation = now;
    }
    return k;
}

std::size_t call_hash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

// The call of these words, or null.
KeptCall* find_call(KeptReads& kept, std::size_t hash, std::string_view key,
                    std::string_view description, std::string_view type, std::string_view def,
                    std::string_view relation, std::string_view argument, std::uint8_t warn) {
    auto bucket = kept.calls.find(hash);
    if (bucket == kept.calls.end()) return nullptr;
    const std::string_view process = WEP.PROCESO.str(), year = GLO.ANO.str();
    for (KeptCall& c : bucket->second) {
        if (c.same(key, description, type, def, relation, argument, process, year, warn)) {
            return &c;
        }
    }
    return nullptr;
}

// The call of these words now gives this read, with this signature.
void keep_call(KeptReads& kept, std::size_t hash, std::string_view key,
               std::string_view description, std::string_view type, std::string_view def,
               std::string_view relation, std::string_view argument, std::uint8_t warn,
               KeptRead& read, const std::string& signature) {
    KeptCall* c = find_call(kept, hash, key, description, type, def, relation, argument, warn);
    if (!c) {
        KeptCall n;
        n.key = key;
        n.description = description;
        n.type = type;
        n.def = def;
        n.relation = relation;
        n.argument = argument;
        n.warn = warn;
        n.process = WEP.PROCESO.str();
        n.year = GLO.ANO.str();
        c = &kept.calls[hash].emplace_back(std::move(n));
    }
    c->read = &read;
    c->stamp = read.stamp;
    c->signature = signature;
}

std::tuple<std::string, std::string, std::string> kept_key(const LeerVsv& p) {
    return {rt::upper(p.IDVARIABLE), rt::upper(p.RELACION), rt::upper(p.ARGUMENTO)};
}

std::string kept_writer(const LeerVsv& p) {
    return WEP.PROCESO.clip() + '\x1f' + p.DEFAULT_;
}

std::string kept_signature(const LeerVsv& p) {
    // Unit separators keep one field from running into the next.
    const char sep = '\x1f';
    return p.KEY + sep + p.IDVARIABLE + sep + p.RELACION + sep + p.ARGUMENTO + sep +
           (p.UNQUALIFIED ? "1" : "0") + sep + p.DESCRIPCION + sep + p.TP_VARIABLE + sep +
           p.DEFAULT_ + sep + WEP.PROCESO.clip() + sep + GLO.ANO.clip() + sep +
           (p.WARN ? "1" : "0");
}

}  // namespace

namespace params {

KeptParameters::KeptParameters() {
    if (kept_scopes.fetch_add(1) == 0) ++kept_generation;
}

KeptParameters::~KeptParameters() {
    if (kept_scopes.fetch_sub(1) == 1) ++kept_generation;
}

void forget_kept_parameters() {
    ++kept_generation;
}

std::uint64_t kept_answers_stamp() {
    if (kept_scopes.load() == 0) return 0;
    const unsigned g = kept_generation.load();
    AnswersStamp& a = t_answers;
    if (a.stamp == 0 || g != a.stamp_generation || a.reads_past_kept != a.stamp_reads) {
        ++a.stamp;
        a.stamp_generation = g;
        a.stamp_reads = a.reads_past_kept;
    }
    return a.stamp;
}

unsigned kept_reads_generation() {
    if (kept_scopes.load() == 0) return 0;
    const unsigned g = kept_generation.load();
    return g == 0 ? 1 : g;
}

}  // namespace params

std::string LEERVSV(std::string_view key, std::uint8_t warn, std::string_view description,
                    std::string_view type, std::string_view def, std::string_view relation,
                    std::string_view argument) {
    if (kept_scopes.load() != 0) {
        // A call made before in the same words finds its kept read at once.
        KeptReads& kept = kept_reads();
        KeptCall* call =
            find_call(kept, call_hash(key), key, description, type, def, relation, argument, warn);
        if (call) {
            KeptRead& read = *call->read;
            if (read.valid && (read.stamp == call->stamp || read.signature == call->signature)) {
                call->stamp = read.stamp;
                VSV.restore(read.vsv);
                rt::clear_error();
                return read.value;
            }
        }
    }
    ++t_answers.reads_past_kept;
    LeerVsv p;
    p.KEY = rt::clip(key);
    p.IDVARIABLE = as_stored(key, kKeyWidth);
    p.RELACION = as_stored(relation, kRelationWidth);
    p.ARGUMENTO = as_stored(argument, kArgumentWidth);
    std::string rel = rt::upper(p.RELACION);
    p.UNQUALIFIED = rel.empty() || rel == "NO";
    p.DESCRIPCION = rt::clip(description);
    p.TP_VARIABLE = rt::clip(type);
    p.DEFAULT_ = rt::clip(def);
    p.WARN = warn;
    if (kept_scopes.load() == 0) return p.run();
    KeptReads& kept = kept_reads();
    const std::size_t hash = call_hash(key);
    const auto row = kept_key(p);
    std::string signature = kept_signature(p);
    std::deque<KeptRead>& reads = kept.reads[row];
    KeptRead* same = nullptr;
    for (KeptRead& r : reads) {
        if (r.signature == signature) same = &r;
    }
    if (same && same->valid) {
        keep_call(kept, hash, key, description, type, def, relation, argument, warn, *same,
                  signature);
        VSV.restore(same->vsv);
        rt::clear_error();
        return same->value;
    }
    // The first read of its row in the run; a read in other words of a row read before
    // goes to the database, as what the earlier one wrote stands there.
    if (reads.empty()) p.AHEAD = &kept.ahead;
    std::string value = p.run();
    // What the read wrote, or may have, is no longer the row read ahead.
    if (p.CHANGED || !p.ROW_EXISTS || p.CREATED) kept.ahead.rows.erase(std::get<0>(row));
    if (!p.ROW_EXISTS || rt::error_code() != rt::kNoError) {
        for (KeptRead& r : reads) r.valid = false;
        return value;
    }
    // A read by another process, or with another default, may have written the row: the
    // reads kept of it no longer hold it as it stands. One in another year, or with other
    // words the row does not take, left it as they did.
    const std::string writer = kept_writer(p);
    for (KeptRead& r : reads) {
        if (r.writer != writer) r.valid = false;
    }
    // A read that gave its warning gives it again the next time: it is not kept. One that
    // gave none would give none again while the rows stand as the run began.
    if (p.WARNED) return value;
    KeptRead& read = same ? *same : reads.emplace_back();
    read = KeptRead{signature, writer, value, VSV.snapshot(), true, ++kept.last_stamp};
    keep_call(kept, hash, key, description, type, def, relation, argument, warn, read, signature);
    return value;
}

namespace params {

std::string SiteParameter::value() {
    // The kept read that answered last answers again while nothing LEERVSV looks at has
    // moved: the generation (a new run or a forgetting clears the kept reads, and only it
    // frees their nodes), the process and year (part of the call's words), the read's
    // validity and its stamp (a keeping with other words gives it a new one).
    if (kept_ && kept_scopes.load() != 0 && generation_ == kept_generation.load()) {
        const auto* read = static_cast<const KeptRead*>(read_);
        if (read->valid && read->stamp == stamp_ && WEP.PROCESO.str() == process_ &&
            GLO.ANO.str() == year_) {
            rt::clear_error();
            return read->value;
        }
    }
    kept_ = false;
    std::string value = LEERVSV(key_, 0, description_, type_, def_);
    if (kept_scopes.load() == 0) return value;
    KeptReads& kept = kept_reads();
    // The call is kept, and gives its read, only when the read answered it as it is now.
    const KeptCall* call =
        find_call(kept, call_hash(key_), key_, description_, type_, def_, {}, {}, 0);
    if (call && call->read && call->read->valid && call->stamp == call->read->stamp) {
        kept_ = true;
        generation_ = kept.generation;
        read_ = call->read;
        stamp_ = call->stamp;
        process_ = WEP.PROCESO.str();
        year_ = GLO.ANO.str();
    }
    return value;
}

std::string BuiltSiteParameter::value(std::string_view key) {
    if (!site_ || key != key_) {
        site_.reset();
        key_ = key;
        site_.emplace(key_, description_, type_, def_);
    }
    return site_->value();
}

}  // namespace params

bool find_named_parameter(std::string_view key, std::string_view relation,
                          std::string_view argument) {
    LeerVsv p;
    p.KEY = rt::clip(key);
    p.IDVARIABLE = as_stored(key, kKeyWidth);
    p.RELACION = as_stored(relation, kRelationWidth);
    p.ARGUMENTO = as_stored(argument, kArgumentWidth);
    const std::string rel = rt::upper(p.RELACION);
    p.UNQUALIFIED = rel.empty() || rel == "NO";
    rt::OpenedHere vsv(VSV);
    return p.FIND();
}

void O_LLENACOLAVSV(std::string_view process) {
    rt::OpenedHere vsv(VSV);
    std::string statement =
        "SELECT * FROM VSV  WHERE  VSV.PROCESO LIKE " + FNSQLFMT("%" + rt::clip(process) + "%");
    if (!VSV.send_sql(statement)) full_sql_stop(statement);
    QvsvQueue& q = GLO.QVSV;
    while (VSV.next()) {
        // The queue is in id order: the entry of this id, if any, is where it would go.
        QvsvEntry probe;
        probe.CNSVSV = VSV.CNSVSV;
        const auto& entries = q.entries();
        auto it = std::lower_bound(entries.begin(), entries.end(), probe, qvsv_id_less);
        if (it != entries.end() && it->CNSVSV == VSV.CNSVSV) {
            q.get(static_cast<long>(it - entries.begin()) + 1);
            if (q.buffer.DATO.clip() != VSV.DATO.clip()) {
                q.buffer.DATO = VSV.DATO.clip();
                q.put();
            }
            continue;
        }
        QvsvEntry& e = q.buffer;
        e = QvsvEntry{};
        e.CNSVSV = VSV.CNSVSV;
        e.IDVARIABLE = VSV.IDVARIABLE.clip();
        e.RELACION = VSV.RELACION.clip();
        e.ARGUMENTO = VSV.ARGUMENTO.clip();
        e.DESCRIPCION = VSV.DESCRIPCION.clip();
        e.TP_VARIABLE = VSV.TP_VARIABLE.clip();
        e.DATO = VSV.DATO.clip();
        e.PROCESO = VSV.PROCESO.clip();
        e.CHG =
            folded_named_params(VSV.DATO.str()) != folded_named_params(VSV.DATO_DF.str()) ? 1 : 0;
        e.DATO_DF = VSV.DATO_DF.clip();
        q.add_sorted(qvsv_id_less);
    }
}
