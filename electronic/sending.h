// The month's signed documents sent to the tax authority's web service and followed: each
// document's package (its XML zipped, in the service's SOAP message with its security
// header), its answer kept as the document's state (sent, accepted, rejected with the
// service's messages). A send that timed out or died is taken up again: a document sent
// with the service's key is asked for, one without is sent again, the same document.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/writer_locks.h"
#include "electronic/month.h"
#include "electronic/signature.h"
#include "electronic/store.h"

namespace electronic {

// The package's zip: the one file `name` holding `content`, stored as it is.
std::string zipped(const std::string& name, const std::string& content);
// The file of a zip made by zipped(): its name and content; false when it is none.
bool unzipped(const std::string& zip, std::string& name, std::string& content);

std::string base64_text(const std::string& bytes);
bool from_base64(const std::string& text, std::string& bytes);

// The SOAP message of a sending (the test set's asynchronous one, or production's) and of
// a status question, with the security header the certificate signs.
std::string send_message(const std::string& endpoint, const std::string& environment,
                         const std::string& test_set, const std::string& file_name,
                         const std::string& zip, const Signer& signer, std::string& why);
std::string status_message(const std::string& endpoint, const std::string& track_id,
                           const Signer& signer, std::string& why);
// The question of a document's state by its CUNE (GetStatus), asked before a document whose
// answer was lost is sent again.
std::string document_status_message(const std::string& endpoint, const std::string& cune,
                                    const Signer& signer, std::string& why);

// The package's names: "nie" (a note's "niae"), the employer's NIT in ten digits, the
// provider's code "000", the year's two digits and the document's consecutive in eight
// hexadecimal digits, ".xml"; the zip's, "z" and the same, ".zip".
std::string package_name(const std::string& type_xml, const std::string& nit,
                         const std::string& generated, long consecutive, const char* extension);

// What the service answered.
struct Answer {
    bool reached = false;  // an answer came (false: no connection, a timeout)
    bool valid = false;    // IsValid
    std::string status_code, description, track_id;
    std::vector<std::string> messages;  // ErrorMessage's strings
    std::string why;                    // when not reached, or not understood
    bool not_xml = false;               // the answer is no XML (a page of the service's)
    bool fault = false;                 // a SOAP fault: the service's own error
};
Answer read_answer(const std::string& body);

struct SendOutcome {
    std::string employee, number, state, messages;
    bool failed = false;
    bool remade = false;  // rejected, made again from the payroll of today and sent again
};

// Sends (or follows) every kept document of the month not yet accepted, or of the one
// employee: a rejected one is made again (remake_document) and sent again; `progress` is told each
// document. False with `why` when nothing could be sent (the settings, the certificate).
bool send_month(int year, int month, const std::string& only, std::vector<SendOutcome>& out,
                std::string& why, const Progress& progress = {});

// The sending's summary for the office: how many sent or asked for, by state, and how many
// made again after a rejection.
std::string send_summary(const std::vector<SendOutcome>& sent);

// One sending of the month at a time (a second one at once would send the same documents
// again and race the first one's states): the month's sending lock taken into `locks`. False
// with the refusal in `why`, `held` when another live run holds it.
bool take_sending_lock(data::WriterLocks& locks, int year, int month, std::string& why, bool& held);

}  // namespace electronic
