#include "electronic/cune.h"

#include <openssl/evp.h>

#include <cstdio>

#include "electronic/annex.h"

namespace electronic {

std::string sha384_hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha384(), nullptr) != 1) return {};
    std::string hex;
    hex.reserve(size * 2);
    char two[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

bool is_deleting(const Document& d) {
    return d.type_xml == kAdjustment && d.predecessor.note_type == "2";
}

std::string cune_input(const Document& d) {
    const bool deleting = is_deleting(d);
    const Numbering& n = d.numbering;
    return n.number + n.date + n.time + amount_text(deleting ? 0 : d.earned()) +
           amount_text(deleting ? 0 : d.deducted()) + amount_text(deleting ? 0 : d.total()) +
           d.employer.nit + (deleting ? std::string("0") : d.worker.document_number) + d.type_xml +
           n.software_pin + n.environment;
}

std::string cune(const Document& d) {
    return sha384_hex(cune_input(d));
}

std::string software_security_code(const Document& d) {
    return sha384_hex(d.numbering.software_id + d.numbering.software_pin + d.numbering.number);
}

std::string qr_text(const Document& d) {
    const bool deleting = is_deleting(d);
    const Numbering& n = d.numbering;
    return "NumNIE: " + n.number + "\nFecNIE: " + n.date + "\nHorNIE: " + n.time +
           "\nNitNIE: " + d.employer.nit +
           "\nDocEmp: " + (deleting ? std::string("0") : d.worker.document_number) +
           "\nValDev: " + amount_text(deleting ? 0 : d.earned()) +
           "\nValDed: " + amount_text(deleting ? 0 : d.deducted()) +
           "\nValTol: " + amount_text(deleting ? 0 : d.total()) + "\nCUNE: " + n.cune +
           "\nQRCode: " + qr_address(n.environment) + n.cune;
}

}  // namespace electronic
