// A stand-in of the tax authority's electronic payroll service on loopback, for the tests:
// it checks each package (its SOAP message and security header, the zip with the signed
// document) and answers as the service does, accepting, rejecting with its messages, or
// letting a first sending time out, as the test says for each document number.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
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
    enum class Answer { Accept, Reject, SlowOnce };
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
            if (req.body.find("<wcf:GetStatusZip>") != std::string::npos) {
                const std::string number =
                    between(req.body, "<wcf:trackId>track-", "</wcf:trackId>");
                Answer a;
                {
                    std::lock_guard<std::mutex> lock(m_);
                    a = answers_[number];
                }
                if (a == Answer::Reject)
                    res.set_content(
                        soap("<GetStatusZipResponse><GetStatusZipResult><DianResponse>"
                             "<ErrorMessage><string>Regla: NIE024, Rechazo: el NIT del empleador "
                             "no está habilitado</string><string>Regla: NIE199, Rechazo: la "
                             "fecha de pago no corresponde</string></ErrorMessage><IsValid>false"
                             "</IsValid><StatusCode>99</StatusCode><StatusDescription>Validación "
                             "contiene errores en campos mandatorios.</StatusDescription>"
                             "</DianResponse></GetStatusZipResult></GetStatusZipResponse>"),
                        "application/soap+xml");
                else
                    res.set_content(
                        soap("<GetStatusZipResponse><GetStatusZipResult><DianResponse><IsValid>"
                             "true</IsValid><StatusCode>00</StatusCode><StatusDescription>"
                             "Procesado Correctamente.</StatusDescription></DianResponse>"
                             "</GetStatusZipResult></GetStatusZipResponse>"),
                        "application/soap+xml");
                return;
            }
            const std::string number = between(req.body, "<wcf:fileName>", ".zip</wcf:fileName>");
            bool slow = false;
            {
                std::lock_guard<std::mutex> lock(m_);
                sent_.push_back(number);
                if (answers_[number] == Answer::SlowOnce && !slowed_[number])
                    slow = slowed_[number] = true;
            }
            // The first sending of a slow document answers after the client stopped waiting,
            // and the service keeps nothing of it.
            if (slow) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                res.status = 503;
                return;
            }
            res.set_content(
                soap("<SendTestSetAsyncResponse><SendTestSetAsyncResult><ZipKey>track-" + number +
                     "</ZipKey></SendTestSetAsyncResult>"
                     "</SendTestSetAsyncResponse>"),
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
    std::vector<std::string> sent() {
        std::lock_guard<std::mutex> lock(m_);
        return sent_;
    }
    std::vector<std::string> faults() {
        std::lock_guard<std::mutex> lock(m_);
        return faults_;
    }

  private:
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
        if (req.body.find("<wcf:SendTestSetAsync>") == std::string::npos)
            return "se espera SendTestSetAsync en el set de pruebas";
        if (between(req.body, "<wcf:testSetId>", "</wcf:testSetId>") != "set-123")
            return "identificador del set de pruebas";
        std::string zip, name, xml;
        if (!electronic::from_base64(between(req.body, "<wcf:contentFile>", "</wcf:contentFile>"),
                                     zip) ||
            !electronic::unzipped(zip, name, xml))
            return "contentFile no es un zip en base64";
        const std::string number = between(req.body, "<wcf:fileName>", ".zip</wcf:fileName>");
        if (name != number + ".xml") return "el zip no lleva " + number + ".xml";
        if (xml.find("<NominaIndividual") == std::string::npos)
            return "el zip no lleva un documento de nómina";
        for (const char* part : {"<ds:Signature", "<xades:SignedProperties", "CUNE=\""})
            if (xml.find(part) == std::string::npos)
                return std::string("el documento no tiene ") + part;
        if (xml.find("Numero=\"" + number + "\"") == std::string::npos)
            return "el documento no es el " + number;
        return {};
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, bool> slowed_;
    std::vector<std::string> sent_, faults_;
};

}  // namespace service_stand_in
