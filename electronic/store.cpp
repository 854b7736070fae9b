#include "electronic/store.h"

#include <regex>
#include <utility>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/nel.h"
#include "data/tables/wdum.h"
#include "electronic/annex.h"
#include "electronic/colombia_time.h"
#include "electronic/cune.h"
#include "electronic/schema.h"
#include "electronic/xml.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace electronic {

namespace {

// The document's generation date and time (now, unless given), its CUNE, QR text and XML,
// signed with the signer when there is one; false with `failure` when the signature fails.
bool sealed(Document& d, const Signer* signer, std::string& xml, std::string& failure,
            bool* refused = nullptr) {
    Numbering& n = d.numbering;
    // Colombia's date and time of one instant, whatever the machine's zone.
    if (n.date.empty() || n.time.empty()) {
        const ColombiaTime now = colombia_now();
        n.date = now.date;
        n.time = now.time;
    }
    n.cune = cune(d);
    n.qr = qr_text(d);
    xml = document_xml(d);
    // A document the schema refuses is never kept, so never sent.
    if (const std::vector<std::string> faults = schema_faults(xml); !faults.empty()) {
        failure = "el documento no cumple el esquema del anexo (" + faults.front() +
                  (faults.size() > 1 ? "; y " + std::to_string(faults.size() - 1) + " más" : "") +
                  ")";
        if (refused) *refused = true;
        return false;
    }
    if (signer == nullptr) return true;
    std::string signed_xml;
    // The signing time is the document's generation time, with its zone.
    const std::string when = n.date + "T" + n.time;
    if (!sign_document(xml, *signer, when, signed_xml, failure)) return false;
    xml = signed_xml;
    return true;
}

Stored from_buffer() {
    Stored s;
    s.id = NEL.CNS;
    s.year = NEL.ANO.clip();
    s.month = NEL.MES.clip();
    s.employee = NEL.EMPLEADO.clip();
    s.sequence = NEL.SECUENCIA;
    s.type_xml = NEL.TIPO_XML.clip();
    s.note_type = NEL.TIPO_NOTA.clip();
    s.prefix = NEL.PREFIJO.clip();
    s.consecutive = NEL.CONSECUTIVO;
    s.number = NEL.NUMERO.clip();
    s.cune = NEL.CUNE.clip();
    s.predecessor = NEL.CNS_PREDECESOR;
    s.predecessor_number = NEL.NUMERO_PRED.clip();
    s.predecessor_cune = NEL.CUNE_PRED.clip();
    s.date = NEL.FECHA_GEN.clip();
    s.time = NEL.HORA_GEN.clip();
    s.environment = NEL.AMBIENTE.clip();
    s.earned = NEL.DEVENGADO;
    s.deducted = NEL.DEDUCIDO;
    s.total = NEL.TOTAL;
    s.state = NEL.ESTADO.clip();
    s.messages = NEL.MENSAJES.clip();
    s.history = NEL.HISTORIAL.clip();
    s.track_id = NEL.TRACK_ID.clip();
    s.qr = NEL.QR.clip();
    s.xml = NEL.XML.str();
    return s;
}

}  // namespace

std::string state_name(const std::string& state) {
    if (state == kMade) return "hecho";
    if (state == kSent) return "enviado";
    if (state == kAccepted) return "aceptado";
    if (state == kRejected) return "rechazado";
    return state;
}

std::string shown_messages(const Stored& s) {
    std::string shown = s.messages;
    if (!s.history.empty())
        shown +=
            (s.messages.empty() ? "" : "\n") + std::string("Rechazos anteriores: ") + s.history;
    return office_dates(shown);
}

std::string office_dates(const std::string& text) {
    static const std::regex day("\\b([0-9]{4})-([0-9]{2})-([0-9]{2})\\b");
    static const std::regex hour("\\b([0-9]{2}:[0-9]{2}):[0-9]{2}(-05:00)?");
    return std::regex_replace(std::regex_replace(text, day, "$3/$2/$1"), hour, "$1");
}

MadeOutcome make_document(Document d, const Settings& s, const Signer* signer) {
    MadeOutcome out;
    out.employee = d.worker.code;
    rt::Connection& c = rt::thread_connection();
    rt::Transaction t(c);
    const auto failed = [&](const std::string& what) {
        out.failure = what + ": " + rt::driver_message();
        t.rollback();
        return out;
    };
    if (!t.active()) return failed("no se pudo empezar la escritura");
    // One numbering at a time: two processes at once take turns, and the second reads the
    // first one's document and number.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/NEL'))"))
        return failed("no se pudo tomar la numeración");
    rt::OpenedHere nel(NEL);
    rt::OpenedHere work(WDUM);
    const bool note = d.type_xml == kAdjustment;
    if (!WDUM.send_sql(
            "SELECT COUNT(*), COALESCE(MAX(NEL.SECUENCIA), -1) FROM NEL WHERE NEL.ANO = " +
            FNSQLFMT(d.year) + " AND NEL.MES = " + FNSQLFMT(d.month) +
            " AND NEL.EMPLEADO = " + FNSQLFMT(d.worker.code)) ||
        !WDUM.next())
        return failed("no se pudo leer los documentos del empleado");
    const long had = static_cast<long>(rt::to_number(WDUM.C1.str()));
    const long last_sequence = static_cast<long>(rt::to_number(WDUM.C2.str()));
    rt::clear_error();
    if (!note && had > 0) {
        out.already = true;
        t.rollback();
        return out;
    }
    // A note adjusts the last of the chain as it stands in this transaction: one made
    // meanwhile by another process leaves nothing for this one to adjust.
    if (note) {
        if (!WDUM.send_sql("SELECT NEL.NUMERO, NEL.ESTADO FROM NEL WHERE NEL.ANO = " +
                           FNSQLFMT(d.year) + " AND NEL.MES = " + FNSQLFMT(d.month) +
                           " AND NEL.EMPLEADO = " + FNSQLFMT(d.worker.code) +
                           " AND NEL.SECUENCIA = " + std::to_string(last_sequence)))
            return failed("no se pudo leer los documentos del empleado");
        const bool found = WDUM.next();
        const std::string last_number = found ? rt::clip(WDUM.C1.str()) : std::string();
        const std::string last_state = found ? rt::clip(WDUM.C2.str()) : std::string();
        rt::clear_error();
        if (last_number != d.predecessor.number || last_state != kAccepted) {
            out.failure = "el documento " + d.predecessor.number + " del empleado " +
                          d.worker.code +
                          (last_number.empty() || last_number == d.predecessor.number
                               ? " ya no está aceptado"
                               : " ya tiene la nota " + last_number) +
                          ": no se hizo otra nota";
            t.rollback();
            return out;
        }
    }
    if (!WDUM.send_sql("SELECT COALESCE(MAX(NEL.CONSECUTIVO), 0) FROM NEL WHERE NEL.PREFIJO = " +
                       FNSQLFMT(s.prefix)) ||
        !WDUM.next())
        return failed("no se pudo leer la numeración");
    const long last = static_cast<long>(rt::to_number(WDUM.C1.str()));
    rt::clear_error();
    const long next = last < s.range_from ? s.range_from : last + 1;
    if (next > s.range_to) {
        out.failure = "el rango de numeración " + s.prefix + " " + std::to_string(s.range_from) +
                      " a " + std::to_string(s.range_to) +
                      " está agotado: dé un rango nuevo (el parámetro RangoHasta de la nómina "
                      "electrónica)";
        t.rollback();
        return out;
    }
    Numbering& n = d.numbering;
    n.prefix = s.prefix;
    n.consecutive = next;
    n.number = s.prefix + std::to_string(next);
    n.software_id = s.software_id;
    n.software_pin = s.software_pin;
    n.environment = s.environment;
    std::string xml;
    if (!sealed(d, signer, xml, out.failure, &out.refused)) {
        t.rollback();
        return out;
    }
    NEL.clear();
    NEL.ANO = d.year;
    NEL.MES = d.month;
    NEL.EMPLEADO = d.worker.code;
    NEL.SECUENCIA = static_cast<std::int32_t>(note ? last_sequence + 1 : 0);
    NEL.TIPO_XML = d.type_xml;
    NEL.TIPO_NOTA = note ? d.predecessor.note_type : std::string();
    NEL.PREFIJO = n.prefix;
    NEL.CONSECUTIVO = static_cast<std::int32_t>(next);
    NEL.NUMERO = n.number;
    NEL.CUNE = n.cune;
    NEL.NUMERO_PRED = d.predecessor.number;
    NEL.CUNE_PRED = d.predecessor.cune;
    NEL.FECHA_GEN = n.date;
    NEL.HORA_GEN = n.time;
    NEL.AMBIENTE = n.environment;
    const bool deleting = is_deleting(d);
    NEL.DEVENGADO = deleting ? 0 : d.earned();
    NEL.DEDUCIDO = deleting ? 0 : d.deducted();
    NEL.TOTAL = deleting ? 0 : d.total();
    NEL.ESTADO = kMade;
    NEL.QR = n.qr;
    if (xml.size() >= 1000000) {
        out.failure =
            "el documento del empleado " + d.worker.code + " pasa del tamaño que se guarda";
        t.rollback();
        return out;
    }
    NEL.XML = xml;
    NEL.USUARIO = WEP.USUARIO.clip();
    NEL.F_ESTADO = {rt::today(), rt::clock_now()};
    if (!NEL.add()) return failed("no se pudo guardar el documento");
    if (!t.commit()) return failed("no se pudo guardar el documento");
    out.made = true;
    out.number = n.number;
    return out;
}

namespace {

// The history with one more rejection; the oldest ones give way when it no longer fits.
std::string with_rejection(std::string history, const Stored& kept) {
    const std::string entry = "Hecho el " + kept.date + " a las " + kept.time + " con el CUNE " +
                              kept.cune.substr(0, 16) + "…, rechazado: " + kept.messages;
    history += (history.empty() ? "" : "\n\n") + entry;
    const std::size_t room = 4000;
    while (history.size() > room) {
        const std::size_t cut = history.find("\n\n");
        if (cut == std::string::npos || history.size() - cut - 2 > room) {
            std::size_t from = history.size() - room;
            while (from < history.size() && (history[from] & 0xC0) == 0x80) ++from;
            history.erase(0, from);
            break;
        }
        history.erase(0, cut + 2);
    }
    return history;
}

}  // namespace

namespace {
bool remade_in_place(Document d, const Stored& kept, const char* state, const Settings& s,
                     const Signer* signer, std::string& number, std::string& why);
}  // namespace

bool remake_rejected(Document d, const Stored& kept, const Settings& s, const Signer* signer,
                     std::string& number, std::string& why) {
    return remade_in_place(std::move(d), kept, kRejected, s, signer, number, why);
}

bool remake_unsent(Document d, const Stored& kept, const Settings& s, const Signer* signer,
                   std::string& number, std::string& why) {
    return remade_in_place(std::move(d), kept, kMade, s, signer, number, why);
}

namespace {

bool remade_in_place(Document d, const Stored& kept, const char* state, const Settings& s,
                     const Signer* signer, std::string& number, std::string& why) {
    rt::Connection& c = rt::thread_connection();
    rt::Transaction t(c);
    const auto failed = [&](const std::string& what) {
        why = what + ": " + rt::driver_message();
        t.rollback();
        return false;
    };
    if (!t.active()) return failed("no se pudo empezar la escritura");
    // The numbering's turn: a document made again keeps its number, and no other process
    // changes the row meanwhile.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/NEL'))"))
        return failed("no se pudo tomar la numeración");
    rt::OpenedHere nel(NEL);
    NEL.clear();
    NEL.CNS = static_cast<std::int32_t>(kept.id);
    if (!NEL.get(NEL.NELLLAVE0)) return failed("no se encontró el documento " + kept.number);
    // Made again by another process meanwhile, or no longer the one read.
    if (NEL.ESTADO.clip() != state || NEL.CUNE.clip() != kept.cune) {
        why = "el documento " + kept.number + " del empleado " + kept.employee +
              " ya se hizo de nuevo: está " + state_name(NEL.ESTADO.clip());
        t.rollback();
        return false;
    }
    // The same number, kind and predecessor; the content of today, its own time and CUNE.
    Numbering& n = d.numbering;
    n.prefix = kept.prefix;
    n.consecutive = kept.consecutive;
    n.number = kept.number;
    n.software_id = s.software_id;
    n.software_pin = s.software_pin;
    n.environment = s.environment;
    n.date.clear();
    n.time.clear();
    std::string xml;
    if (!sealed(d, signer, xml, why)) {
        t.rollback();
        return false;
    }
    if (xml.size() >= 1000000) {
        why = "el documento del empleado " + kept.employee + " pasa del tamaño que se guarda";
        t.rollback();
        return false;
    }
    const bool deleting = is_deleting(d);
    NEL.CUNE = n.cune;
    NEL.QR = n.qr;
    NEL.XML = xml;
    NEL.FECHA_GEN = n.date;
    NEL.HORA_GEN = n.time;
    NEL.AMBIENTE = n.environment;
    NEL.DEVENGADO = deleting ? 0 : d.earned();
    NEL.DEDUCIDO = deleting ? 0 : d.deducted();
    NEL.TOTAL = deleting ? 0 : d.total();
    // A rejection stays in the history; a document never sent leaves none.
    if (std::string(state) == kRejected) NEL.HISTORIAL = with_rejection(NEL.HISTORIAL.clip(), kept);
    NEL.ESTADO = kMade;
    NEL.MENSAJES = std::string();
    NEL.TRACK_ID = std::string();
    NEL.USUARIO = WEP.USUARIO.clip();
    NEL.F_ESTADO = {rt::today(), rt::clock_now()};
    if (!NEL.put()) return failed("no se pudo guardar el documento " + kept.number);
    if (!t.commit()) return failed("no se pudo guardar el documento " + kept.number);
    number = n.number;
    return true;
}

}  // namespace

bool stored_month(const std::string& year, const std::string& month, const std::string& only,
                  std::vector<Stored>& out, std::string& why) {
    rt::OpenedHere nel(NEL);
    std::string sql =
        "SELECT * FROM NEL WHERE NEL.ANO = " + FNSQLFMT(year) + " AND NEL.MES = " + FNSQLFMT(month);
    if (!only.empty()) sql += " AND NEL.EMPLEADO = " + FNSQLFMT(only);
    sql += " ORDER BY NEL.EMPLEADO, NEL.SECUENCIA";
    if (!NEL.send_sql(sql)) {
        why = "no se pudo leer los documentos del mes: " + rt::driver_message();
        return false;
    }
    while (NEL.next()) out.push_back(from_buffer());
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = "no se pudo leer los documentos del mes: " + rt::driver_message();
        return false;
    }
    rt::clear_error();
    return true;
}

bool put_state(long id, const std::string& state, const std::string& messages,
               const std::string& track_id, std::string& why) {
    rt::OpenedHere nel(NEL);
    NEL.clear();
    NEL.CNS = static_cast<std::int32_t>(id);
    if (!NEL.get(NEL.NELLLAVE0)) {
        why = "no se encontró el documento " + std::to_string(id) + ": " + rt::driver_message();
        return false;
    }
    NEL.ESTADO = state;
    NEL.MENSAJES = messages;
    if (!track_id.empty()) NEL.TRACK_ID = track_id;
    NEL.F_ESTADO = {rt::today(), rt::clock_now()};
    if (!NEL.put()) {
        why = "no se pudo escribir el estado del documento: " + rt::driver_message();
        return false;
    }
    return true;
}

void take_numbering(const Stored& s, Document& d, const Settings& settings) {
    d.type_xml = s.type_xml;
    d.predecessor.note_type = s.note_type;
    d.predecessor.number = s.predecessor_number;
    d.predecessor.cune = s.predecessor_cune;
    Numbering& n = d.numbering;
    n.prefix = s.prefix;
    n.consecutive = s.consecutive;
    n.number = s.number;
    n.date = s.date;
    n.time = s.time;
    n.environment = s.environment;
    n.software_id = settings.software_id;
    n.software_pin = settings.software_pin;
    n.cune = s.cune;
    n.qr = s.qr;
}

}  // namespace electronic
