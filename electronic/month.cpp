#include "electronic/month.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include "data/writer_locks.h"
#include "electronic/annex.h"
#include "electronic/cune.h"
#include "electronic/settings.h"
#include "electronic/signature.h"

namespace electronic {

namespace {

std::string two(int month) {
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02d", month);
    return mm;
}

}  // namespace

bool make_month(int year, int month, const std::string& only, MonthMade& out, std::string& why,
                const Progress& progress) {
    // Never from a month whose payroll of a period still computes its lines.
    data::WriterLocks locks;
    if (locks.take("NominaElectronica",
                   {data::month_payroll_units(std::to_string(year), two(month))}) !=
        data::WriterLocks::Outcome::Taken) {
        why = locks.refusal();
        out.held = locks.refused_by_holder();
        return false;
    }
    const Settings settings = read_settings();
    if (const std::string fault = numbering_fault(settings); !fault.empty()) {
        why = fault;
        return false;
    }
    Signer signer;
    bool unsigned_run = true;
    if (!settings_signer(settings.certificate, settings.password_file, signer, unsigned_run, why))
        return false;
    Gathered g;
    if (!gather_month(year, month, only, g, why)) return false;
    if (g.documents.empty() && g.failures.empty()) {
        why = "el mes " + std::to_string(year) + "-" + two(month) + " no tiene pagos cerrados" +
              (only.empty() ? "" : " del empleado " + only);
        return false;
    }
    out.failures = g.failures;
    // An employee whose lines or data the document cannot carry is left out, named.
    std::map<std::string, bool> faulty;
    for (const std::string& f : g.failures) {
        const std::size_t space = f.find(' '), comma = f.find_first_of(",:");
        if (space != std::string::npos && comma != std::string::npos)
            faulty[f.substr(space + 1, comma - space - 1)] = true;
    }
    long done = 0;
    const long total = static_cast<long>(g.documents.size());
    for (Document& d : g.documents) {
        if (progress) progress(d.worker.code, ++done, total);
        const std::vector<Failure> faults = check_document(d);
        for (const Failure& f : faults) out.failures.push_back(f.text());
        if (!faults.empty() || faulty.count(d.worker.code)) continue;
        MadeOutcome o = make_document(d, settings, unsigned_run ? nullptr : &signer);
        // A document made and never sent that the payroll of today gives otherwise (its CUNE
        // recomputed differs) is made again with its number: nothing of it reached the service.
        if (o.already && o.failure.empty()) {
            std::vector<Stored> chain;
            if (!stored_month(d.year, d.month, d.worker.code, chain, why)) return false;
            if (chain.size() == 1 && chain.front().state == kMade) {
                Document now = d;
                take_numbering(chain.front(), now, settings);
                if (cune(now) != chain.front().cune) {
                    std::string number;
                    if (!remake_unsent(d, chain.front(), settings, unsigned_run ? nullptr : &signer,
                                       number, o.failure)) {
                        o.already = false;
                        o.refused = true;
                    } else {
                        o.already = false;
                        o.made = true;
                        o.remade = true;
                        o.number = number;
                    }
                }
            }
        }
        if (!o.failure.empty()) {
            out.failures.push_back("empleado " + d.worker.code + ": " + o.failure);
            out.outcomes.push_back(o);
            // A range used up or a database that fails stops the month; a document of its
            // own fault is left out, named.
            if (o.refused) continue;
            break;
        }
        if (o.already) ++out.already;
        // The summary adds what this run made, never today's figures of one made before.
        if (o.made) {
            ++out.made;
            if (o.remade) ++out.remade;
            out.earned += d.earned();
            out.deducted += d.deducted();
            out.total += d.total();
        }
        out.outcomes.push_back(o);
    }
    return true;
}

bool document_now(const Stored& kept, Document& d, std::vector<std::string>& failures,
                  std::string& why) {
    Gathered g;
    const int year = std::stoi(kept.year), month = std::stoi(kept.month);
    if (!gather_month(year, month, kept.employee, g, why)) return false;
    failures = g.failures;
    const Settings settings = read_settings();
    if (g.documents.empty()) {
        d = Document{};
        d.year = kept.year;
        d.month = kept.month;
        d.worker.code = kept.employee;
    } else {
        d = g.documents.front();
    }
    take_numbering(kept, d, settings);
    return true;
}

bool check_month(int year, int month, const std::string& only, std::vector<CheckedDocument>& out,
                 std::string& why) {
    std::vector<Stored> kept;
    if (!stored_month(std::to_string(year), two(month), only, kept, why)) return false;
    const Settings settings = read_settings();
    // The CUNE is recomputed with the PIN: without its file nothing can be held to it.
    if (!settings.pin_fault.empty()) {
        why = settings.pin_fault;
        return false;
    }
    // Each employee's last document of the chain is the month's: it is held to the payroll of
    // today; one a later note replaced or deleted keeps only its own structure and signature.
    std::map<std::string, long> last;
    for (const Stored& s : kept) last[s.employee] = std::max(last[s.employee], s.sequence);
    for (const Stored& s : kept) {
        CheckedDocument c;
        c.kept = s;
        if (s.sequence == last[s.employee]) {
            Document d;
            std::vector<std::string> gather_failures;
            if (!document_now(s, d, gather_failures, why)) return false;
            // A note names its predecessor's generation date, as the chain keeps it.
            for (const Stored& p : kept)
                if (p.employee == s.employee && p.number == s.predecessor_number)
                    d.predecessor.date = p.date;
            for (const std::string& f : gather_failures)
                c.failures.push_back({s.employee, "concepto", f});
            if (!is_deleting(d)) {
                const std::vector<Failure> own = check_document(d);
                c.failures.insert(c.failures.end(), own.begin(), own.end());
            }
            std::vector<Failure> kf = check_kept(d, {s.cune, s.xml, s.earned, s.deducted, s.total});
            // One never sent is no note's business: make makes it again.
            for (Failure& f : kf)
                if (f.field == "CUNE" && s.state == kMade && s.sequence == 0)
                    f.rule =
                        "el CUNE recalculado sobre los campos del documento no es el guardado (la "
                        "nómina del mes cambió después de hacerlo): el documento no se ha enviado, "
                        "make lo hace de nuevo con la nómina de hoy y su número";
            c.failures.insert(c.failures.end(), kf.begin(), kf.end());
        } else {
            for (const std::string& f : structure_faults(s.xml))
                c.failures.push_back({s.employee, "XML", f});
        }
        // A signed document's signature holds; one the office meant to sign carries one.
        std::string sig_why;
        if (is_signed(s.xml)) {
            // One still to be sent must be valid as it goes: its certificate valid now.
            if (!verify_signature(s.xml, sig_why,
                                  s.state == kAccepted ? kAtSigningTime : std::time(nullptr)))
                c.failures.push_back({s.employee, "Signature", sig_why});
        } else if (!settings.certificate.empty()) {
            c.failures.push_back({s.employee, "Signature",
                                  "firmado con el certificado de la compañía (el documento se "
                                  "hizo sin firma)"});
        }
        out.push_back(std::move(c));
    }
    return true;
}

bool remake_document(const Stored& kept, const std::vector<Stored>& chain, const Settings& s,
                     const Signer& signer, std::vector<std::string>& failures, std::string& why) {
    Document d;
    std::vector<std::string> gathered;
    if (!document_now(kept, d, gathered, why)) return false;
    failures = gathered;
    if (kept.type_xml == kAdjustment) {
        // The note names the document it adjusts as it was made, and that one stays accepted.
        const auto p = std::find_if(chain.begin(), chain.end(), [&](const Stored& c) {
            return c.employee == kept.employee && c.number == kept.predecessor_number;
        });
        if (p == chain.end() || p->state != kAccepted) {
            failures.push_back("empleado " + kept.employee + ": el documento " +
                               kept.predecessor_number + " que la nota " + kept.number +
                               " ajusta no está aceptado");
            return false;
        }
        d.predecessor.date = p->date;
    }
    // A month that no longer pays the employee gives no document to send in place of his.
    if (!is_deleting(d) && failures.empty() && d.worker.document_number.empty() &&
        d.earnings.empty() && d.deductions.empty()) {
        failures.push_back("empleado " + kept.employee +
                           ": la nómina del mes ya no le paga; no hay documento que enviar");
        return false;
    }
    if (!is_deleting(d))
        for (const Failure& f : check_document(d)) failures.push_back(f.text());
    if (!failures.empty()) return false;
    std::string number;
    return remake_rejected(d, kept, s, &signer, number, why);
}

AdjustStatus adjust_document(int year, int month, const std::string& employee, bool remove,
                             Adjusted& out, std::string& why) {
    // The employee's month is held while its note is made: the chain is read under the
    // lock, so that a second note at once never adjusts the same document again.
    data::WriterLocks locks;
    const data::WriterLocks::Outcome got =
        locks.take("NominaElectronica",
                   {data::one_unit("nota de ajuste de la nómina electrónica",
                                   employee + " " + std::to_string(year) + "-" + two(month))});
    if (got != data::WriterLocks::Outcome::Taken) {
        why = locks.refusal();
        return locks.refused_by_holder() ? AdjustStatus::Held : AdjustStatus::Refused;
    }
    std::vector<Stored> kept;
    if (!stored_month(std::to_string(year), two(month), employee, kept, why))
        return AdjustStatus::Refused;
    if (kept.empty()) {
        why = "el empleado " + employee + " no tiene documento del mes";
        return AdjustStatus::Refused;
    }
    // The note adjusts the last document of the chain, once the service accepted it.
    const Stored& last = kept.back();
    if (last.state != kAccepted) {
        why = "el documento " + last.number + " del empleado " + employee + " está " +
              state_name(last.state) + ": solo un documento aceptado se ajusta" +
              (last.state == kRejected
                   ? " (corregida la causa del rechazo, el envío lo hace de nuevo con su número "
                     "y lo envía otra vez)"
               : last.state == kMade && last.sequence == 0
                   ? " (no se ha enviado: make lo hace de nuevo con la nómina de hoy, con su "
                     "número)"
                   : "");
        return AdjustStatus::Refused;
    }
    if (last.type_xml == kAdjustment && last.note_type == "2") {
        why = "el documento del empleado " + employee + " ya fue eliminado por la nota " +
              last.number;
        return AdjustStatus::Refused;
    }
    Document d;
    if (!document_now(last, d, out.failures, why)) return AdjustStatus::Refused;
    if (!out.failures.empty()) return AdjustStatus::Failures;
    d.type_xml = kAdjustment;
    d.predecessor = {last.number, last.cune, last.date, remove ? "2" : "1"};
    d.numbering = {};
    if (!remove) {
        for (const Failure& f : check_document(d)) out.failures.push_back(f.text());
        if (!out.failures.empty()) return AdjustStatus::Failures;
    }
    const Settings settings = read_settings();
    if (const std::string fault = numbering_fault(settings); !fault.empty()) {
        why = fault;
        return AdjustStatus::Refused;
    }
    Signer signer;
    bool unsigned_run = true;
    if (!settings_signer(settings.certificate, settings.password_file, signer, unsigned_run, why))
        return AdjustStatus::Refused;
    const MadeOutcome o = make_document(d, settings, unsigned_run ? nullptr : &signer);
    if (!o.failure.empty()) {
        why = o.failure;
        return AdjustStatus::Refused;
    }
    out.number = o.number;
    out.predecessor = last.number;
    out.predecessor_cune = last.cune;
    return AdjustStatus::Made;
}

MonthCounts month_counts(const std::vector<Stored>& kept) {
    MonthCounts c;
    std::map<std::string, long> states;
    // The documents come by employee and sequence: each employee's last one is in force.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Stored& d = kept[i];
        ++c.documents;
        if (d.type_xml == kAdjustment) ++c.notes;
        ++states[state_name(d.state)];
        const bool last = i + 1 == kept.size() || kept[i + 1].employee != d.employee;
        if (!last) continue;
        c.earned += d.earned;
        c.deducted += d.deducted;
        c.total += d.total;
    }
    c.by_state.assign(states.begin(), states.end());
    return c;
}

}  // namespace electronic
