#include "electronic/sending.h"

#include <httplib.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>

#include "electronic/annex.h"
#include "electronic/month.h"
#include "electronic/schema.h"
#include "electronic/settings.h"
#include "electronic/xml.h"
#include "runtime/trace.h"

namespace electronic {

namespace {

// The status of a document the service holds nothing of, asked by its CUNE.
constexpr const char* kUnknownDocument = "66";

constexpr const char* kWsse =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr const char* kWsu =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr const char* kActions = "http://wcf.dian.colombia/IWcfDianCustomerServices/";

std::string utc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
    return buf;
}

// The envelope around a body, with the security header's token and times; the signature
// over its address is added after.
std::string envelope(const std::string& endpoint, const std::string& action,
                     const std::string& body, const Signer& signer, std::string& why) {
    std::string token;
    if (!signer_certificate(signer, token, why)) return {};
    const std::time_t now = std::time(nullptr);
    const std::string message =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:wcf=\"http://wcf.dian.colombia\"><soap:Header "
        "xmlns:wsa=\"http://www.w3.org/2005/08/addressing\"><wsse:Security "
        "xmlns:wsse=\"" +
        std::string(kWsse) + "\" xmlns:wsu=\"" + kWsu +
        "\"><wsu:Timestamp wsu:Id=\"TS-1\"><wsu:Created>" + utc(now) +
        "</wsu:Created><wsu:Expires>" + utc(now + 300) +
        "</wsu:Expires></wsu:Timestamp><wsse:BinarySecurityToken "
        "EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-soap-message-security-1.0#Base64Binary\" "
        "ValueType=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-x509-token-profile-1.0#X509v3\" wsu:Id=\"X509-1\">" +
        token + "</wsse:BinarySecurityToken></wsse:Security><wsa:Action>" + kActions + action +
        "</wsa:Action><wsa:To xmlns:wsu=\"" + kWsu + "\" wsu:Id=\"id-1\">" + xml_escaped(endpoint) +
        "</wsa:To></soap:Header><soap:Body>" + body + "</soap:Body></soap:Envelope>";
    std::string signed_message;
    if (!sign_security_header(message, "id-1", "X509-1", signer, signed_message, why)) return {};
    return signed_message;
}

std::string local_text(xmlNode* from, const char* name) {
    for (xmlNode* n = from; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE &&
            xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name))) {
            xmlChar* c = xmlNodeGetContent(n);
            std::string s = c ? reinterpret_cast<const char*>(c) : "";
            xmlFree(c);
            return s;
        }
        if (n->type == XML_ELEMENT_NODE) {
            const std::string inside = local_text(n->children, name);
            if (!inside.empty()) return inside;
        }
    }
    return {};
}

void strings_under(xmlNode* from, const char* name, bool inside, std::vector<std::string>& out) {
    for (xmlNode* n = from; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const bool here = xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name));
        if (inside && xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>("string"))) {
            xmlChar* c = xmlNodeGetContent(n);
            if (c) out.emplace_back(reinterpret_cast<const char*>(c));
            xmlFree(c);
            continue;
        }
        strings_under(n->children, name, inside || here, out);
    }
}

struct Post {
    bool reached = false;  // an answer came back (any status)
    int status = 0;
    std::string body, why;
};

Post post(const std::string& endpoint, const std::string& action, const std::string& message,
          long timeout) {
    Post p;
    // The address: scheme, host and port, then the path.
    const std::size_t scheme = endpoint.find("://");
    const std::size_t path_at =
        scheme == std::string::npos ? std::string::npos : endpoint.find('/', scheme + 3);
    const std::string base = path_at == std::string::npos ? endpoint : endpoint.substr(0, path_at);
    const std::string path = path_at == std::string::npos ? "/" : endpoint.substr(path_at);
    httplib::Client client(base);
    if (!client.is_valid()) {
        p.why = "la dirección del servicio no es válida: " + endpoint;
        return p;
    }
    client.set_connection_timeout(static_cast<time_t>(timeout), 0);
    client.set_read_timeout(static_cast<time_t>(timeout), 0);
    client.set_write_timeout(static_cast<time_t>(timeout), 0);
    const std::string type =
        "application/soap+xml; charset=utf-8; action=\"" + std::string(kActions) + action + "\"";
    const httplib::Result r = client.Post(path, message, type);
    if (!r) {
        p.why = "el servicio no respondió (" + httplib::to_string(r.error()) + ")";
        return p;
    }
    p.reached = true;
    p.status = r->status;
    p.body = r->body;
    if (r->status != 200) p.why = "el servicio respondió HTTP " + std::to_string(r->status);
    return p;
}

// An answer the service gave without processing the message: a page that is no XML, an
// unavailable service (HTTP 503) or its fault (HTTP 500): the same message is posted again.
bool service_error(const Post& p, const Answer& a) {
    return p.status == 503 || a.not_xml || a.fault;
}

// The message posted, and posted again after a pause while the service answers with an error
// of its own, up to the settings' attempts. An answer that never came (a timeout) is not
// posted again: the service may hold the document, and is asked for it by its CUNE first.
Post exchange(const Settings& settings, const std::string& action, const std::string& message,
              Answer& a) {
    Post p;
    for (long attempt = 1;; ++attempt) {
        p = post(settings.endpoint, action, message, settings.timeout);
        if (!p.reached) return p;
        a = read_answer(p.body);
        if (!service_error(p, a)) return p;
        const std::string what = a.not_xml ? "una respuesta que no es un XML"
                                 : a.fault ? "un error del servicio"
                                           : "el servicio no disponible";
        p.why = "el servicio dio " + what + " (HTTP " + std::to_string(p.status) + ") " +
                std::to_string(attempt) + (attempt == 1 ? " vez" : " veces") +
                (a.messages.empty() ? std::string() : ": " + a.messages.front());
        if (attempt >= settings.attempts) return p;
        std::this_thread::sleep_for(std::chrono::milliseconds(
            static_cast<long>(settings.pause_seconds * 1000 * static_cast<double>(attempt))));
    }
}

// The rule that says the service already holds the document (90): no rejection of it.
bool already_received(const Answer& a) {
    for (const std::string& m : a.messages)
        if (m.find("Regla: 90,") != std::string::npos || m.find("Regla: 90 ") != std::string::npos)
            return true;
    return false;
}

// The attribute `name` of the first element `element` of the document.
std::string attribute_of(const std::string& xml, const char* element, const char* name) {
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) return {};
    std::string out;
    std::vector<xmlNode*> unvisited = {xmlDocGetRootElement(doc)};
    while (!unvisited.empty() && out.empty()) {
        xmlNode* n = unvisited.back();
        unvisited.pop_back();
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            if (xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(element))) {
                xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
                if (v) out = reinterpret_cast<const char*>(v);
                xmlFree(v);
                break;
            }
            if (n->children) unvisited.push_back(n->children);
        }
    }
    xmlFreeDoc(doc);
    return out;
}

}  // namespace

std::string base64_text(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

bool from_base64(const std::string& text, std::string& bytes) {
    std::string clean;
    for (const char c : text)
        if (c != '\n' && c != '\r' && c != ' ') clean += c;
    if (clean.size() % 4 != 0) return false;
    bytes.assign(clean.size() / 4 * 3 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0) return false;
    std::size_t size = static_cast<std::size_t>(n);
    if (!clean.empty() && clean.back() == '=') --size;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') --size;
    bytes.resize(size);
    return true;
}

std::string zipped(const std::string& name, const std::string& content) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) return {};
    zip_source_keep(buffer);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    std::string out;
    if (z != nullptr) {
        zip_source_t* file = zip_source_buffer(z, content.data(), content.size(), 0);
        const zip_int64_t at = file ? zip_file_add(z, name.c_str(), file, ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0 && file) zip_source_free(file);
        if (at >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
        if (zip_close(z) == 0 && at >= 0 && zip_source_open(buffer) == 0) {
            zip_source_seek(buffer, 0, SEEK_END);
            const zip_int64_t size = zip_source_tell(buffer);
            zip_source_seek(buffer, 0, SEEK_SET);
            out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
            if (zip_source_read(buffer, out.data(), out.size()) != size) out.clear();
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

bool unzipped(const std::string& zip, std::string& name, std::string& content) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    zip_t* z = buffer ? zip_open_from_source(buffer, ZIP_RDONLY, &error) : nullptr;
    bool ok = false;
    if (z != nullptr) {
        zip_stat_t st;
        if (zip_get_num_entries(z, 0) == 1 && zip_stat_index(z, 0, 0, &st) == 0) {
            zip_file_t* f = zip_fopen_index(z, 0, 0);
            if (f != nullptr) {
                name = st.name;
                content.assign(static_cast<std::size_t>(st.size), '\0');
                ok = zip_fread(f, content.data(), st.size) == static_cast<zip_int64_t>(st.size);
                zip_fclose(f);
            }
        }
        zip_discard(z);
    } else if (buffer != nullptr) {
        zip_source_free(buffer);
    }
    zip_error_fini(&error);
    return ok;
}

std::string send_message(const std::string& endpoint, const std::string& environment,
                         const std::string& test_set, const std::string& file_name,
                         const std::string& zip, const Signer& signer, std::string& why) {
    const bool test = environment != kProduction;
    const std::string method = test ? "SendTestSetAsync" : "SendNominaSync";
    // Production's sending takes the zip alone; the test set's, its name and set too.
    std::string body = "<wcf:" + method + ">";
    if (test) body += "<wcf:fileName>" + xml_escaped(file_name) + "</wcf:fileName>";
    body += "<wcf:contentFile>" + base64_text(zip) + "</wcf:contentFile>";
    if (test) body += "<wcf:testSetId>" + xml_escaped(test_set) + "</wcf:testSetId>";
    body += "</wcf:" + method + ">";
    return envelope(endpoint, method, body, signer, why);
}

std::string status_message(const std::string& endpoint, const std::string& track_id,
                           const Signer& signer, std::string& why) {
    return envelope(endpoint, "GetStatusZip",
                    "<wcf:GetStatusZip><wcf:trackId>" + xml_escaped(track_id) +
                        "</wcf:trackId></wcf:GetStatusZip>",
                    signer, why);
}

std::string document_status_message(const std::string& endpoint, const std::string& cune,
                                    const Signer& signer, std::string& why) {
    return envelope(
        endpoint, "GetStatus",
        "<wcf:GetStatus><wcf:trackId>" + xml_escaped(cune) + "</wcf:trackId></wcf:GetStatus>",
        signer, why);
}

std::string package_name(const std::string& type_xml, const std::string& nit,
                         const std::string& generated, long consecutive, const char* extension) {
    std::string digits;
    for (const char c : nit)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    const std::string year = generated.size() >= 4 ? generated.substr(2, 2) : "00";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(consecutive) & 0xffffffffUL);
    const std::string kind = std::string(extension) == "zip" ? "z"
                             : type_xml == kAdjustment       ? "niae"
                                                             : "nie";
    return kind + digits + "000" + year + hex + "." + extension;
}

Answer read_answer(const std::string& body) {
    Answer a;
    xmlDoc* doc = xmlReadMemory(body.data(), static_cast<int>(body.size()), "respuesta.xml",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        a.why = "la respuesta del servicio no es un XML";
        a.not_xml = true;
        return a;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    a.reached = true;
    a.valid = local_text(root, "IsValid") == "true";
    a.status_code = local_text(root, "StatusCode");
    a.description = local_text(root, "StatusDescription");
    a.track_id = local_text(root, "ZipKey");
    strings_under(root, "ErrorMessage", false, a.messages);
    const std::string fault = local_text(root, "Text");
    if (a.status_code.empty() && a.track_id.empty() && !fault.empty()) {
        a.fault = true;
        a.messages.push_back("el servicio rechazó el mensaje: " + fault);
    }
    xmlFreeDoc(doc);
    return a;
}

bool send_month(int year, int month, const std::string& only, std::vector<SendOutcome>& out,
                std::string& why, const Progress& progress) {
    const Settings settings = read_settings();
    Signer signer;
    bool none = true;
    if (!settings_signer(settings.certificate, settings.password_file, signer, none, why))
        return false;
    if (none) {
        why =
            "sin el certificado de la compañía no se envía: dé los parámetros Certificado y "
            "ClaveCertificado de la nómina electrónica";
        return false;
    }
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02d", month);
    std::vector<Stored> kept;
    if (!stored_month(std::to_string(year), mm, only, kept, why)) return false;
    long done = 0, total = 0;
    for (const Stored& k : kept) total += k.state == kAccepted ? 0 : 1;
    for (const Stored& k : kept) {
        if (k.state == kAccepted) continue;
        if (progress) progress(k.employee, ++done, total);
        Stored d = k;
        SendOutcome o{d.employee, d.number, d.state, d.messages, false};
        // A rejected document has no effect: it is made again from the payroll of today (the
        // office corrected the cause) with its own number and a new CUNE, and sent as a new
        // one. One the payroll cannot give yet stays rejected, its failures named.
        if (d.state == kRejected) {
            std::vector<std::string> failures;
            std::string remade_why;
            if (!remake_document(k, kept, settings, signer, failures, remade_why)) {
                o.failed = true;
                o.messages = "no se hizo de nuevo: ";
                for (std::size_t i = 0; i < failures.size(); ++i)
                    o.messages += (i ? "; " : "") + failures[i];
                if (failures.empty()) o.messages += remade_why;
                out.push_back(o);
                continue;
            }
            std::vector<Stored> again;
            if (!stored_month(d.year, d.month, d.employee, again, why)) return false;
            const auto same = std::find_if(again.begin(), again.end(),
                                           [&](const Stored& a) { return a.id == k.id; });
            if (same == again.end()) {
                why = "no se encontró el documento " + k.number + " hecho de nuevo";
                return false;
            }
            d = *same;
            o.state = d.state;
            o.messages.clear();
            o.remade = true;
        }
        // What the schema refuses is never sent (a kept document edited since it was made).
        if (const std::vector<std::string> faults = schema_faults(d.xml);
            !faults.empty() && d.track_id.empty()) {
            o.failed = true;
            o.messages = "el documento " + d.number +
                         " no cumple el esquema del anexo y no se envía: " + faults.front();
            out.push_back(o);
            continue;
        }
        if (!is_signed(d.xml)) {
            o.failed = true;
            o.messages = "el documento " + d.number + " no está firmado: hágalo con el certificado";
            out.push_back(o);
            continue;
        }
        // The service's state of the document: from its answer, kept with its messages.
        const auto settle = [&](const Answer& a, const std::string& track) {
            std::string text = a.description;
            for (const std::string& m : a.messages) text += (text.empty() ? "" : "\n") + m;
            if (a.valid)
                o.state = kAccepted;
            else if (a.status_code == "98" || (a.status_code.empty() && a.messages.empty()))
                o.state = kSent;  // in process: asked again later
            else
                o.state = kRejected;
            o.messages = text;
            o.failed = o.state == kRejected;
            return put_state(d.id, o.state, text, track, why);
        };
        // What the service holds of the document, asked by its CUNE: false when it cannot
        // say (`known` false when it holds nothing of it).
        const auto ask_by_cune = [&](bool& known) {
            known = false;
            const std::string question =
                document_status_message(settings.endpoint, d.cune, signer, why);
            if (question.empty()) return false;
            Answer a;
            const Post p = exchange(settings, "GetStatus", question, a);
            if (!p.reached || service_error(p, a)) {
                o.failed = true;
                o.state = kSent;
                o.messages = p.why + ": se pregunta de nuevo por su CUNE en el próximo envío";
                if (!put_state(d.id, kSent, o.messages, "", why)) return false;
                known = true;  // nothing sent until the service says
                return true;
            }
            if (a.status_code == kUnknownDocument) return true;
            known = true;
            return settle(a, "");
        };
        std::string track = d.track_id;
        // A document sent whose answer was lost (or whose sending was cut) is asked for by
        // its CUNE before anything is sent again: the service may hold it already.
        if (track.empty() && d.state == kSent) {
            bool known = false;
            if (!ask_by_cune(known)) return false;
            if (known) {
                out.push_back(o);
                continue;
            }
        }
        if (track.empty()) {
            const std::string nit = attribute_of(d.xml, "Empleador", "NIT");
            const std::string message = send_message(
                settings.endpoint, d.environment, settings.test_set,
                package_name(d.type_xml, nit, d.date, d.consecutive, "zip"),
                zipped(package_name(d.type_xml, nit, d.date, d.consecutive, "xml"), d.xml), signer,
                why);
            if (message.empty()) return false;
            // Marked sent before it goes: a run cut while it waits leaves the document to be
            // asked for by its CUNE, never sent again blind.
            if (!put_state(d.id, kSent, "", "", why)) return false;
            Answer a;
            const std::string action =
                d.environment == kProduction ? "SendNominaSync" : "SendTestSetAsync";
            const Post p = exchange(settings, action, message, a);
            rt::append_trace_line(
                "nómina electrónica: documento " + d.number + " enviado, " +
                (p.reached ? "el servicio respondió HTTP " + std::to_string(p.status) : p.why));
            if (!p.reached) {
                o.failed = true;
                o.state = kSent;
                o.messages = p.why + ": se pregunta por su CUNE en el próximo envío";
                if (!put_state(d.id, kSent, o.messages, "", why)) return false;
                out.push_back(o);
                continue;
            }
            if (service_error(p, a)) {
                // The service did not take it: sent again at the next sending, after asking.
                o.failed = true;
                o.state = kSent;
                o.messages = p.why +
                             ": se pregunta por su CUNE y se envía de nuevo en el "
                             "próximo envío";
                if (!put_state(d.id, kSent, o.messages, "", why)) return false;
                out.push_back(o);
                continue;
            }
            if (already_received(a)) {
                bool known = false;
                if (!ask_by_cune(known)) return false;
                if (!known && !settle(a, "")) return false;
                out.push_back(o);
                continue;
            }
            if (!a.track_id.empty()) {
                track = a.track_id;
                if (!put_state(d.id, kSent, "", track, why)) return false;
                o.state = kSent;
            } else {
                // Production answers at once: the document's state.
                if (!settle(a, "")) return false;
                if (o.state == kSent && o.messages.empty()) {
                    o.failed = true;
                    o.messages =
                        "el servicio respondió sin estado ni llave del envío: se "
                        "pregunta por su CUNE en el próximo envío";
                    if (!put_state(d.id, kSent, o.messages, "", why)) return false;
                }
                out.push_back(o);
                continue;
            }
        }
        // The sending's state, asked by its key.
        const std::string question = status_message(settings.endpoint, track, signer, why);
        if (question.empty()) return false;
        Answer a;
        const Post p = exchange(settings, "GetStatusZip", question, a);
        if (!p.reached || service_error(p, a)) {
            o.failed = true;
            o.state = kSent;
            o.messages = p.why + ": se pregunta de nuevo en el próximo envío";
            if (!put_state(d.id, kSent, o.messages, track, why)) return false;
            out.push_back(o);
            continue;
        }
        // Already received (a sending before this one reached it): its state by its CUNE.
        if (already_received(a)) {
            bool known = false;
            if (!ask_by_cune(known)) return false;
            if (!known && !settle(a, track)) return false;
            out.push_back(o);
            continue;
        }
        if (!settle(a, track)) return false;
        out.push_back(o);
    }
    return true;
}

std::string send_summary(const std::vector<SendOutcome>& sent) {
    std::map<std::string, long> counts;
    long remade = 0;
    for (const SendOutcome& o : sent) {
        ++counts[state_name(o.state)];
        if (o.remade) ++remade;
    }
    std::string text = "Documentos enviados o consultados: " + std::to_string(sent.size());
    for (const auto& [state, n] : counts) text += "; " + state + " " + std::to_string(n);
    if (remade > 0)
        text += "; " + std::to_string(remade) +
                (remade == 1 ? " rechazado hecho de nuevo y enviado otra vez"
                             : " rechazados hechos de nuevo y enviados otra vez");
    return text;
}

bool take_sending_lock(data::WriterLocks& locks, int year, int month, std::string& why,
                       bool& held) {
    char unit[16];
    std::snprintf(unit, sizeof unit, "%04d-%02d", year, month);
    held = false;
    // Never beside a payroll of the month still computing the lines the documents are made of.
    if (locks.take("NominaElectronica",
                   {data::one_unit("envío de la nómina electrónica", unit),
                    data::month_payroll_units(std::to_string(year), std::string(unit + 5))}) ==
        data::WriterLocks::Outcome::Taken)
        return true;
    why = locks.refusal();
    held = locks.refused_by_holder();
    return false;
}

}  // namespace electronic
