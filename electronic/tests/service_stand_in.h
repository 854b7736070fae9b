// A stand-in of the tax authority's electronic payroll service on loopback, for the tests:
// it checks each package (its SOAP message and security header, the names and the zip with
// the signed document) and answers as the service does, accepting, rejecting with its
// messages, letting a first sending time out or its answer be lost, erring (HTTP 503, a page
// that is no XML, its fault), answering a document by its CUNE and a package of a document it
// already holds with rule 90, as the test says for each document number.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "electronic/sending.h"

namespace service_stand_in {

inline std::string between(const std::string& text, const std::string& open,
                           const std::string& close) {
    const std::size_t from = text.find(open);
    if (from == std::string::npos) return {};
    const std::size_t start = from + open.size();
    const std::size_t to = text.find(close, start);
    return to == std::string::npos ? std::string() : text.substr(start, to - start);
}

inline std::string soap(const std::string& body) {
    return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>" + body +
           "</s:Body></s:Envelope>";
}

// The stand-in service: what it answers for each document number, and what it received.
class StandIn {
  public:
    // Accept, Reject: the service takes the package and answers its key at once, then the
    // state asked by the key. SlowOnce: the first sending answers after the client stopped
    // waiting and the service keeps nothing of it. LostOnce: the first sending is taken and
    // accepted, but its answer comes after the client stopped waiting. Unavailable: HTTP 503
    // twice, then taken and accepted. NotXml: a page that is no XML once, then accepted.
    // FaultOnce: HTTP 500 with the service's fault once, then accepted. LostLate: as
    // LostOnce, but the first question by its CUNE finds nothing yet (the service's records
    // behind), so that it is sent again and answered with rule 90.
    enum class Answer {
        Accept,
        Reject,
        SlowOnce,
        LostOnce,
        Unavailable,
        NotXml,
        FaultOnce,
        LostLate
    };
    StandIn() {
        server_.Post("/WcfDianCustomerServices.svc", [this](const httplib::Request& req,
                                                            httplib::Response& res) {
            const std::string fault = checked(req);
            if (!fault.empty()) {
                std::lock_guard<std::mutex> lock(m_);
                faults_.push_back(fault);
                res.status = 500;
                res.set_content(
                    soap("<s:Fault><s:Reason><s:Text>" + fault + "</s:Text></s:Reason></s:Fault>"),
                    "application/soap+xml");
                return;
            }
            // The state of a document by its CUNE: as the service took it, or unknown.
            if (req.body.find("<wcf:GetStatus>") != std::string::npos) {
                const std::string cune = between(req.body, "<wcf:trackId>", "</wcf:trackId>");
                std::string number;
                {
                    std::lock_guard<std::mutex> lock(m_);
                    asked_.push_back(cune);
                    for (const auto& [n, c] : received_)
                        if (c == cune) number = n;
                    if (!number.empty() && answers_[number] == Answer::LostLate &&
                        ++late_asked_[number] == 1)
                        number.clear();
                }
                if (number.empty())
                    res.set_content(
                        soap("<GetStatusResponse><GetStatusResult><IsValid>false</IsValid>"
                             "<StatusCode>66</StatusCode><StatusDescription>TrackId no existe "
                             "en los registros de la DIAN.</StatusDescription></GetStatusResult>"
                             "</GetStatusResponse>"),
                        "application/soap+xml");
                else
                    res.set_content(status(number), "application/soap+xml");
                return;
            }
            if (req.body.find("<wcf:GetStatusZip>") != std::string::npos) {
                const std::string track = between(req.body, "<wcf:trackId>", "</wcf:trackId>");
                // A package of a document the service had already received: rule 90.
                if (track.find("-again") != std::string::npos) {
                    res.set_content(
                        soap("<GetStatusZipResponse><GetStatusZipResult><DianResponse>"
                             "<ErrorMessage><string>Regla: 90, Rechazo: Documento procesado "
                             "anteriormente.</string></ErrorMessage><IsValid>false</IsValid>"
                             "<StatusCode>99</StatusCode><StatusDescription>Validación contiene "
                             "errores en campos mandatorios.</StatusDescription></DianResponse>"
                             "</GetStatusZipResult></GetStatusZipResponse>"),
                        "application/soap+xml");
                    return;
                }
                res.set_content(status(track.substr(std::string("track-").size())),
                                "application/soap+xml");
                return;
            }
            std::string zip, name, xml;
            electronic::from_base64(between(req.body, "<wcf:contentFile>", "</wcf:contentFile>"),
                                    zip);
            electronic::unzipped(zip, name, xml);
            const std::string number = between(xml, "Numero=\"", "\"");
            const std::string cune = between(xml, " CUNE=\"", "\"");
            Answer a;
            int tries = 0;
            bool again = false;
            {
                std::lock_guard<std::mutex> lock(m_);
                sent_.push_back(number);
                a = answers_[number];
                tries = ++tries_[number];
                again = received_.count(number) > 0 && received_[number] == cune;
            }
            const bool erring = (a == Answer::Unavailable && tries <= 2) ||
                                ((a == Answer::NotXml || a == Answer::FaultOnce) && tries == 1);
            if (erring) {
                if (a == Answer::Unavailable) {
                    res.status = 503;
                    res.set_content("<html><body>Service Unavailable</body></html", "text/html");
                } else if (a == Answer::NotXml) {
                    res.set_content("Servicio en mantenimiento", "text/plain");
                } else {
                    res.status = 500;
                    res.set_content(soap("<s:Fault><s:Reason><s:Text>Error interno del "
                                         "servicio</s:Text></s:Reason></s:Fault>"),
                                    "application/soap+xml");
                }
                return;
            }
            // The first sending of a slow document answers after the client stopped waiting,
            // and the service keeps nothing of it; a lost one is kept, its answer late.
            if ((a == Answer::SlowOnce || a == Answer::LostOnce || a == Answer::LostLate) &&
                tries == 1) {
                if (a != Answer::SlowOnce) {
                    std::lock_guard<std::mutex> lock(m_);
                    received_[number] = cune;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                res.status = 503;
                return;
            }
            {
                std::lock_guard<std::mutex> lock(m_);
                received_[number] = cune;
            }
            res.set_content(
                soap("<SendTestSetAsyncResponse><SendTestSetAsyncResult><ZipKey>track-" + number +
                     (again ? "-again" : "") +
                     "</ZipKey></SendTestSetAsyncResult></SendTestSetAsyncResponse>"),
                "application/soap+xml");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~StandIn() {
        server_.stop();
        thread_.join();
    }
    std::string address() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/WcfDianCustomerServices.svc";
    }
    void answer(const std::string& number, Answer a) {
        std::lock_guard<std::mutex> lock(m_);
        answers_[number] = a;
    }
    // The document numbers of the packages sent, in order.
    std::vector<std::string> sent() {
        std::lock_guard<std::mutex> lock(m_);
        return sent_;
    }
    // The CUNEs asked for by GetStatus, in order.
    std::vector<std::string> asked() {
        std::lock_guard<std::mutex> lock(m_);
        return asked_;
    }
    std::vector<std::string> faults() {
        std::lock_guard<std::mutex> lock(m_);
        return faults_;
    }

  private:
    // The state of the document `number` the service took, as its answer says.
    std::string status(const std::string& number) {
        Answer a;
        {
            std::lock_guard<std::mutex> lock(m_);
            a = answers_[number];
        }
        if (a == Answer::Reject)
            return soap(
                "<GetStatusZipResponse><GetStatusZipResult><DianResponse>"
                "<ErrorMessage><string>Regla: NIE024, Rechazo: el NIT del empleador "
                "no está habilitado</string><string>Regla: NIE199, Rechazo: la "
                "fecha de pago no corresponde</string></ErrorMessage><IsValid>false"
                "</IsValid><StatusCode>99</StatusCode><StatusDescription>Validación "
                "contiene errores en campos mandatorios.</StatusDescription>"
                "</DianResponse></GetStatusZipResult></GetStatusZipResponse>");
        return soap(
            "<GetStatusZipResponse><GetStatusZipResult><DianResponse><IsValid>"
            "true</IsValid><StatusCode>00</StatusCode><StatusDescription>"
            "Procesado Correctamente.</StatusDescription></DianResponse>"
            "</GetStatusZipResult></GetStatusZipResponse>");
    }

    // What the service asks of a package; empty when it holds.
    static std::string checked(const httplib::Request& req) {
        const std::string type = req.get_header_value("Content-Type");
        if (type.find("application/soap+xml") == std::string::npos ||
            type.find("action=\"http://wcf.dian.colombia/IWcfDianCustomerServices/") ==
                std::string::npos)
            return "tipo de contenido o acción del mensaje";
        for (const char* part :
             {"<wsse:Security", "<wsu:Timestamp", "<wsse:BinarySecurityToken", "<ds:Signature",
              "<wsse:SecurityTokenReference", "<wsa:Action>", "<wsa:To"})
            if (req.body.find(part) == std::string::npos)
                return std::string("encabezado de seguridad sin ") + part;
        if (req.body.find("<wcf:GetStatusZip>") != std::string::npos) return {};
        if (req.body.find("<wcf:GetStatus>") != std::string::npos)
            return between(req.body, "<wcf:trackId>", "</wcf:trackId>").size() == 96
                       ? std::string()
                       : "GetStatus pide el CUNE del documento";
        if (req.body.find("<wcf:SendTestSetAsync>") == std::string::npos)
            return "se espera SendTestSetAsync en el set de pruebas";
        if (between(req.body, "<wcf:testSetId>", "</wcf:testSetId>") != "set-123")
            return "identificador del set de pruebas";
        std::string zip, name, xml;
        if (!electronic::from_base64(between(req.body, "<wcf:contentFile>", "</wcf:contentFile>"),
                                     zip) ||
            !electronic::unzipped(zip, name, xml))
            return "contentFile no es un zip en base64";
        // The names the annex gives the package: the zip "z", its document "nie" (a note's
        // "niae"), the NIT in ten digits, the provider's 000, the year and the consecutive in
        // eight hexadecimal digits.
        const std::string file = between(req.body, "<wcf:fileName>", "</wcf:fileName>");
        const std::regex zip_name("z[0-9]{10}000[0-9]{2}[0-9a-f]{8}\\.zip");
        const std::regex xml_name("nia?e[0-9]{10}000[0-9]{2}[0-9a-f]{8}\\.xml");
        if (!std::regex_match(file, zip_name)) return "el nombre del zip " + file;
        if (!std::regex_match(name, xml_name)) return "el nombre del documento en el zip " + name;
        if (name.substr(name.find_first_of("0123456789")) !=
            file.substr(1, file.size() - 4) + "xml")
            return "el zip y su documento no llevan el mismo nombre";
        if (xml.find("<NominaIndividual") == std::string::npos)
            return "el zip no lleva un documento de nómina";
        if ((xml.find("<NominaIndividualDeAjuste") != std::string::npos) !=
            (name.rfind("niae", 0) == 0))
            return "el documento " + name + " no es de su clase";
        for (const char* part : {"<ds:Signature", "<xades:SignedProperties", "CUNE=\""})
            if (xml.find(part) == std::string::npos)
                return std::string("el documento no tiene ") + part;
        return {};
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> tries_, late_asked_;
    std::map<std::string, std::string> received_;  // number: the CUNE the service took
    std::vector<std::string> sent_, asked_, faults_;
};

}  // namespace service_stand_in
