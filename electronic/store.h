// The month's documents numbered and kept: each employee's document once, its number the
// next of the office's range (never reused, without gaps: given in the transaction that
// writes the document), with its CUNE, QR text and XML; and the documents kept, read back.
#pragma once

#include <string>
#include <vector>

#include "electronic/document.h"
#include "electronic/settings.h"
#include "electronic/signature.h"

namespace electronic {

// A document as kept (NEL).
struct Stored {
    long id = 0;
    std::string year, month, employee, type_xml, note_type, prefix, number, cune, qr, xml;
    long sequence = 0, consecutive = 0, predecessor = 0;
    std::string predecessor_number, predecessor_cune;
    std::string date, time, environment, state, messages, track_id;
    std::string history;  // the earlier rejections' messages, when it was made again
    double earned = 0, deducted = 0, total = 0;
};

// The office's state letters and their names ("hecho", "enviado", "aceptado", "rechazado").
inline constexpr const char* kMade = "H";
inline constexpr const char* kSent = "E";
inline constexpr const char* kAccepted = "A";
inline constexpr const char* kRejected = "R";
std::string state_name(const std::string& state);

// A kept document's messages as the office reads them: the service's last answer, then the
// earlier rejections of a document made again.
std::string shown_messages(const Stored& s);
// A text's ISO dates and the document's times (2027-01-31, 10:15:00-05:00) as the office writes
// them (31/01/2027, 10:15).
std::string office_dates(const std::string& text);

struct MadeOutcome {
    std::string employee;
    bool made = false;     // numbered and written now
    bool already = false;  // the month's document was there: nothing written
    bool refused = false;  // its own document fails the schema: the month goes on
    bool remade = false;   // made before, never sent, made again with the payroll of today
    std::string number, failure;
};

// Numbers and writes the document `d` of its employee's month (the month's document, or an
// adjustment note after the ones there). A document already there for the employee and
// month is left as it is (already). Two processes at once give each number once.
// With a signer, the XML kept is the signed one.
MadeOutcome make_document(Document d, const Settings& s, const Signer* signer = nullptr);

// The documents kept of the month (every kind, by employee and sequence), or of one
// employee; false with `why` when they cannot be read.
bool stored_month(const std::string& year, const std::string& month, const std::string& only,
                  std::vector<Stored>& out, std::string& why);

// Makes the rejected document `kept` again in its own row, from `d` (the payroll of today,
// with its kind and predecessor): the same number (a rejected document has no effect, its
// number stays its own), a new generation time and CUNE, signed with the signer; made (not
// sent), the rejection's messages kept in its history. False with `why` when the row is no
// longer the rejected one read (another process made it again) or cannot be written.
bool remake_rejected(Document d, const Stored& kept, const Settings& s, const Signer* signer,
                     std::string& number, std::string& why);

// The same for a document made and never sent (its state "hecho") that the payroll of today
// gives otherwise: rewritten with its number, a new time and CUNE; no history.
bool remake_unsent(Document d, const Stored& kept, const Settings& s, const Signer* signer,
                   std::string& number, std::string& why);

// Writes the state of a kept document, with the service's messages and key of the sending.
bool put_state(long id, const std::string& state, const std::string& messages,
               const std::string& track_id, std::string& why);

// The month's document as made from the document kept: its numbering and kind, for the
// recomputation of its CUNE against the payroll's figures.
void take_numbering(const Stored& s, Document& d, const Settings& settings);

}  // namespace electronic
