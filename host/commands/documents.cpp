// nomina words, merge-field, certificate and document: amounts and dates in words, one merge
// field of an employee's document, a labour certificate merged from a template, and any
// template merged over the loan, receipt, vacation or movement records the options name.
#include "common/documents.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/periods.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cmp.h"
#include "data/tables/cpr.h"
#include "data/tables/dcpt.h"
#include "data/tables/ehc.h"
#include "data/tables/emp.h"
#include "data/tables/emph.h"
#include "data/tables/empm.h"
#include "data/tables/empp.h"
#include "data/tables/exl.h"
#include "data/tables/hip.h"
#include "data/tables/idd.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/mspg.h"
#include "data/tables/msps.h"
#include "data/tables/ofi.h"
#include "data/tables/pcpr.h"
#include "data/tables/pcr.h"
#include "data/tables/plx.h"
#include "data/tables/pmcc.h"
#include "data/tables/rfp.h"
#include "data/tables/sol.h"
#include "data/tables/spv.h"
#include "data/tables/ssl.h"
#include "data/tables/vac.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "host/templates.h"
#include "runtime/dates.h"
#include "runtime/replacement_file.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// A value in words keeps its centavos; a cheque's is whole pesos its words can say.
const host::AmountRule kValue{2, true, 1e15};
// The limit is 2 to the 31st, one past the largest std::int32_t, the type Words::run narrows a
// cheque to before O_LETRAS puts it in words.
const host::AmountRule kCheque{0, true, 2147483648.0};

// A date as the office types it: AAAA-MM-DD or DD/MM/AAAA.
rt::Date typed_date(const std::string& text, std::string& why) {
    const rt::Date d = host::iso_date(text, why);
    // Whatever reason iso_date gave is replaced by one that quotes the typed text and names both
    // accepted forms. The caller learns of the failure from the null date it gets back, so every
    // check tests the result with ! before going on.
    if (!d) why = "la fecha \"" + text + "\" no es una fecha (AAAA-MM-DD o DD/MM/AAAA)";
    return d;
}

// The options stay as the text the user typed. check() parses them to accept or refuse them, and
// run() converts the same strings again without looking at the reasons, so run() relies on check()
// having passed.
class Words final : public host::Command {
  public:
    Words()
        : Command({"words",
                   host::Stage::Documents,
                   10,
                   "escribir en palabras un valor, el valor de un cheque, una fecha o el día de "
                   "la semana, como los imprimen los documentos",
                   "Nomina:Palabras",
                   {host::common_library()}}) {}

    void declare(CLI::App& c) override {
        host::amount_option(c, "--valor", valor_, kValue,
                            "un valor con su moneda y centavos (MONTOESC)");
        host::amount_option(c, "--cheque", cheque_, kCheque,
                            "un valor entero de pesos, como en un cheque");
        host::add_date_option(c, fecha_, "una fecha AAAA-MM-DD con el nombre de su mes");
        c.add_option("--dia-semana", dia_, "el día de la semana de una fecha AAAA-MM-DD");
        c.add_option("--estilo", estilo_,
                     "estilo: de un valor F o D sin moneda, P o ninguno la moneda de BRAM:Moneda, "
                     "otro texto la moneda; de una fecha D el día y A el año en palabras; del día "
                     "de la semana C el nombre completo");
        c.add_option("--abreviatura", abreviatura_,
                     "letras del mes abreviado en una fecha (0: el nombre entero)");
        c.add_flag("--json", json_, "el texto como un documento JSON");
    }

    std::string check() const override {
        // Each ! yields 0 or 1, so the sum counts the options given. With --valor and --fecha the
        // sum is 2 and with none it is 0, and both are refused; run() can then take the first
        // option that is not empty as the one that was asked for.
        const int given = !valor_.empty() + !cheque_.empty() + !fecha_.empty() + !dia_.empty();
        if (given != 1)
            return "indique una y solo una de --valor, --cheque, --fecha o --dia-semana";
        // Amounts read as every command reads a peso amount: a cheque in whole pesos that
        // its words can say, a value with its centavos.
        std::string why;
        // This just receives the parsed figure so that the reader can judge it; the value is
        // dropped, and run() converts the text anew.
        double amount = 0;
        // The test for an empty option comes first because an option that was not given must not
        // be judged as an amount.
        if (!valor_.empty() && !host::read_amount_option("--valor", valor_, kValue, amount, why)) {
            return why;
        }
        if (!cheque_.empty() &&
            !host::read_amount_option("--cheque", cheque_, kCheque, amount, why)) {
            return why;
        }
        // The range also fits std::uint8_t, the type run() casts the number to for FECHASTR, so no
        // accepted value changes in that cast.
        if (abreviatura_ < 0 || abreviatura_ > 20) {
            return "--abreviatura debe ser un número de 0 a 20";
        }
        if (!fecha_.empty() && !typed_date(fecha_, why)) return why;
        if (!dia_.empty() && !typed_date(dia_, why)) return why;
        return {};
    }

    bool json() const override { return json_; }

    int run(host::Session& s) override {
        std::string why, text;
        if (!valor_.empty()) {
            text = rt::clip(MONTOESC(rt::to_number(valor_), estilo_));
        } else if (!cheque_.empty()) {
            text = O_LETRAS(static_cast<std::int32_t>(rt::to_long(cheque_)));
        } else if (!fecha_.empty()) {
            // The reason is passed because typed_date needs somewhere to write it. It is not read
            // here, since check() has already accepted the same text.
            text = rt::clip(FECHASTR(typed_date(fecha_, why), estilo_,
                                     static_cast<std::uint8_t>(abreviatura_)));
        } else {
            // This last branch needs no test of its own: check() let exactly one option through,
            // and the other three are empty by now.
            text = rt::clip(O_DIASEMANA(typed_date(dia_, why), estilo_));
        }
        if (json_) {
            s.output.document(nlohmann::ordered_json{{"texto", text}});
        } else {
            s.output.results() << text << "\n";
        }
        return 0;
    }

  private:
    // An empty string means the option was not given; there is no separate flag for it.
    std::string valor_, cheque_, fecha_, dia_, estilo_;
    long abreviatura_ = 0;
    bool json_ = false;
};

// The employee the document is about, into EMP's buffer.
bool position_employee(const std::string& code, host::Output& out) {
    std::string why;
    // The callers open EMP before coming here and return 2 when this is false. The reason has
    // already been written to the output by then, so they add no message of their own.
    if (!host::employee_exists(code, why)) {
        out.error(why);
        return false;
    }
    return true;
}

// Resolves a single field through the same O_RELACIONBSC call that merge_template makes for a
// whole template. Unlike a merge, a field that is not found does not fail the run: its text is
// printed and the result is 0, and the JSON form tells the two cases apart in "encontrado".
class MergeField final : public host::Command {
  public:
    MergeField()
        : Command({"merge-field",
                   host::Stage::Documents,
                   20,
                   "el texto de un campo de combinación de un documento del empleado",
                   "Nomina:CampoCombinacion",
                   {host::common_library()}}) {}

    std::string example() const override {
        return "nomina merge-field --db empresa.db --empleado E001 --tabla EMP --campo "
               "NombreApellido";
    }

    void declare(CLI::App& c) override {
        host::add_employee_option(c, empleado_, "código del empleado")->required();
        c.add_option("--tabla", tabla_, "código de la tabla del campo, por ejemplo EMP o HSL")
            ->required();
        c.add_option("--campo", campo_, "nombre del campo, por ejemplo NombreApellido")->required();
        c.add_option("--opcion", opcion_, "opción de formato, por ejemplo LETRAS o aaaa-mm-dd");
        c.add_flag("--traza", traza_, "los renglones de traza de los campos que la escriben");
        c.add_flag("--json", json_, "el texto, si se encontró y los renglones de GLO:QTX en JSON");
    }

    std::string check() const override {
        std::string why;
        // Being required makes the user give the option but does not stop a blank value, so the
        // employee and field name are tested again here.
        if (!host::not_blank("--empleado", empleado_, why)) return why;
        if (!host::not_blank("--campo", campo_, why)) return why;
        return {};
    }

    bool json() const override { return json_; }

    int run(host::Session& s) override {
        // The object lives until run() returns, so it covers both the reading of the employee and
        // the field lookup that works from that record.
        rt::OpenedHere emp(EMP);
        if (!position_employee(empleado_, s.output)) return 2;
        const std::string text = O_RELACIONBSC(tabla_, campo_, opcion_, traza_ ? 1 : 0);
        // The lookup has no separate result for failure; it is recognised by this phrase inside
        // the returned text. merge_template searches for the same words, so a change of wording
        // has to reach both places.
        const bool found = text.find("No encontrado en la Base de Datos") == std::string::npos;
        if (json_) {
            // The array is created as such so that a field leaving no trace gives an empty list
            // and not null. Rows are numbered from 1, and get(i) must load a row into the buffer
            // before TEXTO is read. The loop has to follow the O_RELACIONBSC call, whose rows it
            // collects.
            nlohmann::ordered_json lines = nlohmann::ordered_json::array();
            for (long i = 1; i <= GLO.QTX.records(); ++i) {
                GLO.QTX.get(i);
                lines.push_back(rt::clip(GLO.QTX.buffer.TEXTO.str()));
            }
            s.output.document(
                nlohmann::ordered_json{{"texto", text}, {"encontrado", found}, {"lineas", lines}});
        } else {
            s.output.results() << text << "\n";
        }
        return 0;
    }

  private:
    std::string empleado_, tabla_, campo_, opcion_;
    bool traza_ = false, json_ = false;
};

// The merge fields of a template: «CODIGO.Campo» or «CODIGO.Campo|opción»; «« writes «.
struct Template {
    // A literal piece uses just its text. For a field, text keeps what stood between the marks,
    // for messages, and the other strings hold its parts: «EMP.Ingreso|aaaa-mm-dd» gives code EMP,
    // name Ingreso and option aaaa-mm-dd.
    struct Piece {
        bool field = false;
        std::string text;  // literal text, or the field as written
        std::string code, name, option;
    };
    // Pieces stand in the order of the template, and joining them in that order gives the
    // document. Empty literals are not stored, so two fields written side by side are neighbours
    // here.
    std::vector<Piece> pieces;
};

// In UTF-8 each mark takes two bytes («  is C2 AB), which is why the parser moves by size() and
// not by one character.
constexpr std::string_view OPEN = "«";
constexpr std::string_view CLOSE = "»";

// Scans the text byte by byte, gathering literal text until a field begins. Pieces are appended to
// t without clearing it, and on failure those read so far remain, so callers pass a new Template
// and discard it when this returns false.
bool read_template(const std::string& text, Template& t, std::string& why) {
    std::size_t pos = 0;
    std::string literal;
    long line = 1;
    while (pos < text.size()) {
        if (text.compare(pos, OPEN.size(), OPEN) == 0) {
            // A doubled mark is tested before a field is looked for, and it consumes both marks.
            // In «««EMP.X» the first two become a literal « and the third opens the field. When «
            // ends the text, the start of this comparison equals text.size(), which compare
            // accepts and finds unequal.
            if (text.compare(pos + OPEN.size(), OPEN.size(), OPEN) == 0) {
                literal += OPEN;
                pos += 2 * OPEN.size();
                continue;
            }
            const std::size_t end = text.find(CLOSE, pos + OPEN.size());
            const std::size_t newline = text.find('\n', pos);
            // The closing mark must come on the same line, so a forgotten » is reported where it
            // happened and does not swallow text up to the next field. On a last line without a
            // newline the second search gives npos and just the missing mark counts.
            if (end == std::string::npos || (newline != std::string::npos && newline < end)) {
                why = "la plantilla tiene un campo sin cerrar (falta » ) en la línea " +
                      std::to_string(line);
                return false;
            }
            const std::string inner = text.substr(pos + OPEN.size(), end - pos - OPEN.size());
            const std::size_t dot = inner.find('.');
            // A field needs a dot with at least one character before it: «Nombre» and «.Nombre»
            // are both refused, with the line they stand on.
            if (dot == std::string::npos || dot == 0) {
                why = "el campo «" + inner + "» de la línea " + std::to_string(line) +
                      " no es de la forma «TABLA.Campo»";
                return false;
            }
            // The text gathered so far goes in ahead of the field, or the two would change places
            // in the document. It is emptied afterwards so that it is not written a second time.
            if (!literal.empty()) t.pieces.push_back({false, literal, {}, {}, {}});
            literal.clear();
            Template::Piece p;
            p.field = true;
            p.text = inner;
            p.code = inner.substr(0, dot);
            const std::string rest = inner.substr(dot + 1);
            // The split is at the first bar, so later bars belong to the option: the remainder
            // Campo|a|b gives name Campo and option a|b. With no bar the whole remainder is the
            // name and the option is empty.
            const std::size_t bar = rest.find('|');
            p.name = bar == std::string::npos ? rest : rest.substr(0, bar);
            p.option = bar == std::string::npos ? std::string{} : rest.substr(bar + 1);
            t.pieces.push_back(p);
            pos = end + CLOSE.size();
            continue;
        }
        // Counting newlines here is enough for the messages, since a field that holds a newline
        // has been refused above and a doubled mark contains none.
        if (text[pos] == '\n') ++line;
        literal += text[pos++];
    }
    // Text after the last field has no field to push it out, and a template without any fields is
    // stored whole here.
    if (!literal.empty()) t.pieces.push_back({false, literal, {}, {}, {}});
    return true;
}

// Put in its place whole: a symbolic link there is replaced, never followed.
bool write_over(const std::string& path, const std::string& text, std::string& why) {
    if (rt::write_whole_file(path, text, why)) return true;
    // write_whole_file has put its own reason in why by now; the prefix is joined to it so that
    // the user sees which step failed and the cause.
    why = "no se puede escribir el documento: " + why;
    return false;
}

// The template merged field by field, each field after `position` has placed the document's
// records, printed or written to `output`; the fields not found, and those whose record the
// command was not given (`unnamed` says which option names it), are listed and the run fails.
// A job description's field is written as its display lines, one a line; its indicator is
// `indicator` when the field names none.
int merge_template(
    host::Session& s, const Template& t, const std::string& output,
    const std::function<void()>& position,
    const std::function<std::string(const std::string& code)>& unnamed =
        [](const std::string&) { return std::string(); },
    const std::string& indicator = {}) {
    std::string merged, why;
    std::vector<std::string> missing;
    for (const auto& p : t.pieces) {
        if (!p.field) {
            merged += p.text;
            continue;
        }
        // This runs before each field and not once for the document, because the lookup of one
        // field may leave the buffers on other rows. It has to come before O_RELACIONBSC, which
        // reads from those buffers.
        position();
        // The clipped upper-case form is for the comparisons here and in unnamed, so that
        // «oid.Texto» is treated as OID. The lookup itself receives the code as the template wrote
        // it.
        const std::string code = rt::upper(rt::clip(p.code));
        const bool description = code == "OID";
        // The condition covers both tests before the choice is made. With the indicator FUN, a
        // field «OID.Texto» is looked up with option FUN, while «OID.Texto|REQ» keeps REQ; a field
        // of another table keeps its own option even when that is empty.
        const std::string field_option =
            description && rt::clip(p.option).empty() ? indicator : p.option;
        std::string value = O_RELACIONBSC(p.code, p.name, field_option);
        // The display lines replace the returned text for OID alone; rows left by other fields are
        // ignored. When there are no rows the returned text stays, so that the not-found phrase,
        // if it is there, can still be recognised below.
        if (description && GLO.QTX.records() > 0) {
            value.clear();
            for (long i = 1; i <= GLO.QTX.records(); ++i) {
                GLO.QTX.get(i);
                // The break goes between lines and not after the last, so three rows add two
                // newlines and the template's own text decides what follows the description.
                if (i > 1) value += "\n";
                value += rt::clip(GLO.QTX.buffer.TEXTO.str());
            }
        }
        // A cleared buffer can yield a text without the not-found phrase, which would leave a gap
        // in the document unnoticed. For that reason the code's option is asked for as well. A
        // field is listed once: the phrase is tested first, and the missing option is named just
        // when the phrase is absent.
        const std::string option = unnamed(code);
        if (value.find("No encontrado en la Base de Datos") != std::string::npos) {
            missing.push_back("«" + p.text + "»");
        } else if (!option.empty()) {
            missing.push_back("«" + p.text + "» (falta " + option + ")");
        }
        // The value goes in even when the field has been listed as missing, so the not-found text
        // appears at its place in the document.
        merged += value;
    }
    // The document is printed exactly as merged, with no newline added. A failed write returns at
    // once, and in that case the list of missing fields is not shown.
    if (output.empty()) {
        s.output.results() << merged;
    } else if (!write_over(output, merged, why)) {
        return s.output.failure(why);
    } else {
        s.output.text() << "Documento escrito en " << output << "\n";
    }
    // The document has already been printed or written by now, so a failing result here does not
    // mean that there is no document. A field that is missing in two places of the template is
    // listed twice and counts as two.
    if (!missing.empty()) {
        std::ostream& out = s.output.text();
        out << "Campos no encontrados:\n";
        for (const auto& m : missing) out << "  " << m << "\n";
        return s.output.failure(std::to_string(missing.size()) +
                                " campos de la plantilla no se encontraron");
    }
    return 0;
}

// A template's text, or a reason why it cannot be merged.
bool template_text(const std::string& path, std::string& text, std::string& why) {
    // Binary mode hands over the bytes as they are in the file, so line endings pass unchanged
    // through the parser into the document.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "no se puede leer la plantilla " + path;
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // This comes before parsing because the marks are compared as UTF-8 bytes; in another encoding
    // they would not be recognised and the fields would end up in the document as plain text.
    if (!rt::is_utf8(text)) {
        why = "la plantilla " + path + " no es texto UTF-8";
        return false;
    }
    // The pieces are thrown away: parsing here serves to refuse a malformed template as early as
    // check(). A caller that needs them parses the text again with read_template.
    Template t;
    return read_template(text, t, why);
}

// Takes the built-in template unless --plantilla names another, and merges it with the employee as
// the one record placed beforehand. It gives merge_template no function for unnamed records, so
// here a field is listed as missing solely by the not-found phrase.
class Certificate final : public host::Command {
  public:
    Certificate()
        : Command({"certificate",
                   host::Stage::Documents,
                   30,
                   "imprimir la certificación laboral de un empleado (o un documento de una "
                   "plantilla propia con los datos del empleado)",
                   "Nomina:Certificado",
                   {host::common_library()}}) {}

    std::string example() const override {
        return "nomina certificate --db empresa.db --empleado E001";
    }

    void declare(CLI::App& c) override {
        host::add_employee_option(c, empleado_, "código del empleado")->required();
        c.add_option("--plantilla", plantilla_,
                     "la plantilla, un archivo de texto UTF-8 con los datos que lleva entre "
                     "comillas angulares (por omisión la certificación laboral incorporada)");
        host::add_date_option(c, fecha_, "fecha de expedición AAAA-MM-DD (por omisión hoy)");
        c.add_option("--salida", salida_, "archivo donde se escribe el documento");
    }

    std::string check() const override {
        std::string why;
        if (!host::not_blank("--empleado", empleado_, why)) return why;
        if (!fecha_.empty() && !typed_date(fecha_, why)) return why;
        std::string text;
        // The text read here is dropped; what matters is that an unreadable or malformed template
        // is refused. run() reads the file again.
        if (!plantilla_.empty() && !template_text(plantilla_, text, why)) return why;
        return {};
    }

    int run(host::Session& s) override {
        // Zero lets the command go on; any other value is the result of the run, returned before
        // the template or the employee is read.
        if (const int refused = host::refused_without_command_rights("certificate", s.output))
            return refused;
        std::string why, text = host::labour_certificate_template();
        // The file may have changed or gone since check() read it, so its failure is handled again
        // here and not assumed away.
        if (!plantilla_.empty() && !template_text(plantilla_, text, why)) {
            s.output.error(why);
            return 2;
        }
        Template t;
        // This fills the pieces that the merge will use. It stands outside the condition above
        // because the built-in template must be parsed too.
        if (!read_template(text, t, why)) {
            s.output.error(why);
            return 2;
        }
        // The issue date reaches the fields through the runtime's current date and not as an
        // argument of the merge, so it has to be set before the first field is resolved. Without
        // --fecha the runtime's date is left alone.
        if (!fecha_.empty()) rt::set_today(typed_date(fecha_, why));
        rt::OpenedHere emp(EMP);
        if (!position_employee(empleado_, s.output)) return 2;
        // Nothing is put back between fields: the function is empty, and the fields start from the
        // EMP record that position_employee has just read.
        return merge_template(s, t, salida_, [] {});
    }

  private:
    std::string empleado_, plantilla_, fecha_, salida_;
};

// The options that name the records of recruitment, training, hourly contracts, payment
// orders, dated documents and policies.
struct OtherRecords {
    // An empty string means the option was not given. Some values make sense just together, such
    // as the process with its candidate or an hourly payment with its subject and contract;
    // Document::check enforces this, and fetch_other_records takes it for granted.
    std::string solicitante, proceso, candidato, experiencia, referencia, curso, oficio, indicador,
        contrato_horas, asignatura, pago_horas, orden, documento_valor, politica;
};

// A record fetched by its key, or the reason in Spanish why it cannot be.
template <class T>
bool fetch_by_key(T& table, const rt::Key* key, const std::string& what, std::string& why) {
    // The caller has already put the key values into the table's buffer; the key argument says
    // which of the table's keys to search by. The text in what opens the message, so it is written
    // with its article, as in "el oficio 12 no existe".
    if (table.get(key)) return true;
    why = what + " no existe";
    return false;
}

// The first row of a statement, or the reason in Spanish why there is none.
bool fetch_first(rt::Table& table, const std::string& sql, const std::string& what,
                 std::string& why) {
    // next() is called just when the statement was accepted. Further rows stay unread, and the
    // caller can go on with next(), as the search for a policy's rule does.
    if (table.send_sql(sql) && table.next()) return true;
    why = what + " no existe";
    return false;
}

// The records the other options name, into their buffers (every other buffer cleared).
bool fetch_other_records(const OtherRecords& o, std::string& why) {
    // Requires EMP to be on the document's employee already; the hourly contract, its subject and
    // its payment are searched under this code.
    const std::string emp = EMP.EMPLEADO.clip();
    for (rt::Table* t :
         std::initializer_list<rt::Table*>{&SOL, &SSL, &SPV, &EXL, &RFP, &EHC, &PCR, &OFI, &IDD,
                                           &EMPH, &EMPM, &EMPP, &CIG, &CIGD, &DCPT, &PLX}) {
        // Clearing comes before any fetch, so a table whose option was not given holds no row from
        // earlier work. A table added to this list also belongs in DocumentRecords::tables(), or
        // its row would not be put back before each field.
        t->clear();
    }
    if (!o.solicitante.empty()) {
        SOL.DOCTO_IDENT = o.solicitante;
        if (!fetch_by_key(SOL, SOL.SOLLLAVE, "el solicitante " + o.solicitante, why)) return false;
    }
    if (!o.proceso.empty()) {
        SSL.CNSPSL = o.proceso;
        SSL.DOCTO_IDENT = o.candidato;
        if (!fetch_by_key(SSL, SSL.SSLLLAVE,
                          "el candidato " + o.candidato + " del proceso " + o.proceso, why)) {
            return false;
        }
        // The candidate's stage result, for the stage, scale and criteria fields.
        SPV.DOCTO_IDENT = o.candidato;
        SPV.CNSPSL = o.proceso;
        // A candidate without a stage result is accepted. The buffer is cleared because it holds
        // the two key values just assigned, which would otherwise look like a record.
        if (!SPV.get(SPV.SPVLLAVE)) SPV.clear();
    }
    // The experience and references are the candidate's, else the applicant's.
    const std::string person = !o.candidato.empty() ? o.candidato : o.solicitante;
    // The candidate wins when both are named: with --candidato 11 and --solicitante 22, experience
    // 3 is looked for under 11 alone. Document::check makes sure that at least one of them was
    // given.
    if (!o.experiencia.empty()) {
        if (!fetch_first(EXL,
                         "SELECT * FROM EXL WHERE EXL.DOCTO_IDENT = " + FNSQLFMT(person) +
                             " AND EXL.CNSEXL = " + FNSQLFMT(o.experiencia),
                         "la experiencia " + o.experiencia + " de " + person, why)) {
            return false;
        }
    }
    if (!o.referencia.empty()) {
        if (!fetch_first(RFP,
                         "SELECT * FROM RFP WHERE RFP.DOCTO_IDENT = " + FNSQLFMT(person) +
                             " AND RFP.NRO_REF = " + FNSQLFMT(o.referencia),
                         "la referencia " + o.referencia + " de " + person, why)) {
            return false;
        }
    }
    if (!o.curso.empty()) {
        // Several rows may carry the same course number; the ordering settles which of them is
        // first, so that repeated runs over the same data take the same one.
        if (!fetch_first(EHC,
                         "SELECT * FROM EHC WHERE EHC.CNSCURN = " + FNSQLFMT(o.curso) +
                             " ORDER BY EHC.CURSO, EHC.CNSPCR, EHC.DOCTO_IDENT",
                         "el curso " + o.curso, why)) {
            return false;
        }
        // Its schedule, for the course's own date.
        PCR.CURSO = EHC.CURSO.str();
        PCR.CNSPCR = EHC.CNSPCR.str();
        // The key comes from the EHC row just read, so this must follow it. A course without a
        // schedule is not an error, and the buffer is cleared to drop the key values.
        if (!PCR.get(PCR.PCRLLAVE)) PCR.clear();
    }
    if (!o.oficio.empty()) {
        OFI.OFICIO = o.oficio;
        if (!fetch_by_key(OFI, OFI.OFILLAVE, "el oficio " + o.oficio, why)) return false;
    }
    if (!o.indicador.empty()) {
        IDD.IND_DESCR = o.indicador;
        if (!fetch_by_key(IDD, IDD.IDDLLAVE, "el indicador " + o.indicador, why)) return false;
    }
    if (!o.contrato_horas.empty()) {
        // The employee is part of the key, so a contract number that exists for another employee
        // is reported as missing and its data stay out of this document.
        EMPH.EMPLEADO = emp;
        EMPH.CNSEMPH = o.contrato_horas;
        if (!fetch_by_key(EMPH, EMPH.EMPHLLAVE,
                          "el contrato por horas " + o.contrato_horas + " del empleado " + emp,
                          why)) {
            return false;
        }
    }
    if (!o.asignatura.empty()) {
        if (!fetch_first(EMPM,
                         "SELECT * FROM EMPM WHERE EMPM.EMPLEADO = " + FNSQLFMT(emp) +
                             " AND EMPM.CNSEMPH = " + FNSQLFMT(o.contrato_horas) +
                             " AND EMPM.ASIGNATRURA = " + FNSQLFMT(o.asignatura),
                         "la asignatura " + o.asignatura + " del contrato " + o.contrato_horas,
                         why)) {
            return false;
        }
    }
    if (!o.pago_horas.empty()) {
        EMPP.EMPLEADO = emp;
        EMPP.CNSEMPH = o.contrato_horas;
        EMPP.ASIGNATURA = o.asignatura;
        // This part of the key is a number while the option is text. Document::check has refused
        // anything but digits, so the conversion meets no sign, blank or letter.
        EMPP.CNSEMPP = static_cast<std::int32_t>(rt::to_long(o.pago_horas));
        if (!fetch_by_key(EMPP, EMPP.EMPPLLAVE,
                          "el pago " + o.pago_horas + " de la asignatura " + o.asignatura, why)) {
            return false;
        }
    }
    if (!o.orden.empty()) {
        CIG.CNSCIG = o.orden;
        if (!fetch_by_key(CIG, CIG.CIGLLAVE0, "la orden de pago " + o.orden, why)) return false;
        // Its first item, for the bank and account fields.
        if (!CIGD.send_sql("SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + FNSQLFMT(o.orden) +
                           " ORDER BY CIGD.CNSFCT") ||
            !CIGD.next()) {
            // An order without items does not stop the document: CIGD is left empty and the fetch
            // goes on.
            CIGD.clear();
        }
    }
    if (!o.documento_valor.empty()) {
        DCPT.CNSDCPT = o.documento_valor;
        if (!fetch_by_key(DCPT, DCPT.DCPTLLAVE, "el documento " + o.documento_valor, why)) {
            return false;
        }
    }
    if (!o.politica.empty()) {
        // The policy's first row with a rule, else its first row.
        if (!fetch_first(PLX,
                         "SELECT * FROM PLX WHERE PLX.POLITICA = " + FNSQLFMT(o.politica) +
                             " ORDER BY PLX.CNS",
                         "la política " + o.politica, why)) {
            return false;
        }
        // The search moves the buffer away from the first row, so that row is saved beforehand. If
        // the rules of three rows are blank, blank and R1, the loop stops on the third; if all are
        // blank, next() runs out and the saved row is put back.
        const rt::RecordSnapshot first = PLX.snapshot();
        bool ruled = !PLX.REGLA.blank();
        while (!ruled && PLX.next()) ruled = !PLX.REGLA.blank();
        if (!ruled) PLX.restore(first);
    }
    return true;
}

// The records a document names, fetched and checked once, and put back in their buffers
// before every field: a field that reads other rows through a buffer (a loan's balance
// reads its receipts) never moves a later field of the same document onto another row.
class DocumentRecords {
  public:
    // False with the reason in Spanish when a named record does not exist or is not the
    // employee's.
    bool fetch(const std::string& loan, const std::string& receipt, const std::string& application,
               const std::string& guarantee, const std::string& vacation_year,
               const std::string& concept_code, const OtherRecords& others, std::string& why) {
        // The first record that cannot be fetched ends the whole fetch with its reason, before any
        // snapshot is taken, so position() must not be called after a false result.
        if (!fetch_other_records(others, why)) return false;
        const std::string emp = EMP.EMPLEADO.clip();
        // These are emptied before any of them is filled, so options that were not given leave
        // blank records. CPR is not among them because its content is settled further down by
        // fetch_current_period().
        MSP.clear();
        CMP.clear();
        HIP.clear();
        PMCC.clear();
        PCPR.clear();
        MSPS.clear();
        MSPG.clear();
        VAC.clear();
        MLQ.clear();
        // The loan number passes through the receipt and then the guarantee, and each must agree
        // with what is known by then. With no --prestamo, a receipt of loan 15 sets it to 15, and
        // a guarantee of loan 20 is then refused as not belonging to loan 15.
        std::string loan_number = rt::clip(loan);
        if (!receipt.empty()) {
            PMCC.CNSPMCC = receipt;
            if (!PMCC.get(PMCC.PMCCLLAVE)) {
                why = "el recibo " + receipt + " no existe";
                return false;
            }
            if (!loan_number.empty() && PMCC.N_PRESTAMO.clip() != loan_number) {
                why = "el recibo " + receipt + " no es del préstamo " + loan_number;
                return false;
            }
            // A receipt with no employee written on it is let through here; if it names a loan,
            // that loan's employee is still compared below.
            if (!PMCC.EMPLEADO.blank() && PMCC.EMPLEADO.clip() != emp) {
                why = "el recibo " + receipt + " es de otro empleado";
                return false;
            }
            loan_number = PMCC.N_PRESTAMO.clip();
            PCPR.ANO = PMCC.ANO.str();
            PCPR.MES = PMCC.MES.str();
            PCPR.PERIODO = PMCC.PERIODO.str();
            // A missing collection period is not an error. Clearing PCPR leaves its start date
            // null, and the choice of the date window below depends on that.
            if (!PCPR.get(PCPR.PCPRLLAVE)) PCPR.clear();
        }
        if (!guarantee.empty()) {
            MSPG.CNSMSPG = guarantee;
            if (!MSPG.get(MSPG.MSPGLLAVE)) {
                why = "la garantía " + guarantee + " no existe";
                return false;
            }
            if (!loan_number.empty() && MSPG.N_PRESTAMO.clip() != loan_number) {
                why = "la garantía " + guarantee + " no es del préstamo " + loan_number;
                return false;
            }
            loan_number = MSPG.N_PRESTAMO.clip();
        }
        // The number may come from --prestamo, the receipt or the guarantee, so naming either of
        // the last two is enough to bring in the loan, its class and its mortgage.
        if (!loan_number.empty()) {
            MSP.N_PRESTAMO = loan_number;
            if (!MSP.get(MSP.MSPLLAVE)) {
                why = "el préstamo " + loan_number + " no existe";
                return false;
            }
            if (MSP.EMPLEADO.clip() != emp) {
                why = "el préstamo " + loan_number + " es de otro empleado";
                return false;
            }
            CMP.CLASE_PRE = MSP.CLASE_PRE.str();
            // The class is looked up with the code of the loan just read. When it is not in the
            // table the document goes on with an empty CMP.
            if (!CMP.get(CMP.CMPLLAVE)) CMP.clear();
            // The mortgage of the same number, when there is one.
            HIP.N_PRESTAMO = loan_number;
            if (!HIP.get(HIP.HIPLLAVE)) HIP.clear();
        }
        if (!application.empty()) {
            MSPS.CNSMSPS = application;
            if (!MSPS.get(MSPS.MSPSLLAVE)) {
                why = "la solicitud " + application + " no existe";
                return false;
            }
            // The application is compared with the employee but not with the loan number, so it
            // may be named with or without a loan.
            if (MSPS.EMPLEADO.clip() != emp) {
                why = "la solicitud " + application + " es de otro empleado";
                return false;
            }
        }
        if (!vacation_year.empty()) {
            // The year is compared as a number, which Document::check has limited to four digits.
            // If the employee has several rows for that year, the one with the lowest CNS is
            // taken.
            const std::string sql = "SELECT * FROM VAC WHERE VAC.EMPLEADO = " + FNSQLFMT(emp) +
                                    " AND VAC.ANO = " + FNSQLFMT(rt::to_long(vacation_year)) +
                                    " ORDER BY VAC.CNS";
            if (!VAC.send_sql(sql) || !VAC.next()) {
                why = "el empleado " + emp + " no tiene vacaciones del año " + vacation_year;
                return false;
            }
        }
        // The period of the period options, when the calendar has it.
        const bool period = fetch_current_period();
        // A period absent from the calendar matters just when a concept line was asked for;
        // otherwise CPR is left empty and the fetch goes on.
        if (!period) CPR.clear();
        if (!concept_code.empty()) {
            if (!period) {
                why = host::payroll_period_missing(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                                   GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip());
                return false;
            }
            const std::string sql = "SELECT * FROM MLQ WHERE MLQ.EMPLEADO = " + FNSQLFMT(emp) +
                                    " AND MLQ.CONCEPTO = " + FNSQLFMT(concept_code) +
                                    " AND MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
                                    " AND MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) +
                                    " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) +
                                    " AND MLQ.MES = " + FNSQLFMT(GLO.MES.str()) +
                                    " AND MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) +
                                    " ORDER BY MLQ.CNSMLQ";
            // The statement fixes the employee, the concept and all five values of the period, so
            // a line of another period cannot be taken. If the concept has several lines, the
            // buffer keeps the one with the lowest CNSMLQ.
            if (!MLQ.send_sql(sql) || !MLQ.next()) {
                why = "el empleado " + emp + " no tiene el concepto " + concept_code +
                      " en el movimiento del periodo " + GLO.ANO.clip() + "-" + GLO.MES.clip() +
                      "-" + GLO.PRD.clip();
                return false;
            }
        }
        // The date window of the loan fields: the receipt's collection period, else the
        // payroll period, else today.
        if (PCPR.F_INI) {
            // Just the start date is tested, and the end is taken from the same record so that the
            // window never mixes two periods. With a receipt collected in March and April as the
            // payroll period, the window is March.
            from_ = PCPR.F_INI;
            to_ = PCPR.F_FIN;
        } else if (CPR.F_INI) {
            from_ = CPR.F_INI;
            to_ = CPR.F_FIN;
        } else {
            from_ = to_ = rt::today();
        }
        // Taken after all the fetches, so the copies hold the final rows, blank ones included.
        // They are appended without clearing kept_, so an object is meant for a single successful
        // fetch.
        for (rt::Table* t : tables()) kept_.push_back(t->snapshot());
        return true;
    }

    // Needs a fetch that returned true, since kept_ is empty until then. Copy i belongs to table
    // i, which holds because both methods walk the same list. The window is set again as well, in
    // case a field has changed it in GLO.
    void position() {
        const auto all = tables();
        for (std::size_t i = 0; i < all.size(); ++i) all[i]->restore(kept_[i]);
        GLO.F_ID = from_;
        GLO.F_FD = to_;
    }

  private:
    // The tables are global and not owned here. The order carries no meaning beyond pairing each
    // one with its copy, but a table that fetch() fills and this list omits would not be restored
    // between fields.
    static std::vector<rt::Table*> tables() {
        return {&EMP, &MSP, &CMP,  &HIP,  &PMCC, &PCPR, &MSPS, &MSPG, &VAC,
                &MLQ, &CPR, &SOL,  &SSL,  &SPV,  &EXL,  &RFP,  &EHC,  &PCR,
                &OFI, &IDD, &EMPH, &EMPM, &EMPP, &CIG,  &CIGD, &DCPT, &PLX};
    }
    std::vector<rt::RecordSnapshot> kept_;
    rt::Date from_, to_;
};

// check() settles what can be judged from the options and the template. run() then reads the
// records once into DocumentRecords and lets merge_template put them back before each field and
// ask which option a field lacked.
class Document final : public host::Command {
  public:
    Document()
        : Command({"document",
                   host::Stage::Documents,
                   35,
                   "imprimir un documento de una plantilla propia con los datos de los "
                   "registros que se nombran: el préstamo, su recibo, la solicitud, la garantía, "
                   "las vacaciones de un año o la línea de un concepto en el periodo",
                   "Nomina:Documento",
                   {host::common_library()}}) {}

    std::string example() const override {
        return "nomina document --db empresa.db --plantilla carta.txt --empleado E001";
    }

    void declare(CLI::App& c) override {
        c.add_option("--plantilla", plantilla_,
                     "la plantilla, un archivo de texto UTF-8 con los datos que lleva entre "
                     "comillas angulares")
            ->required();
        host::add_employee_option(c, empleado_, "código del empleado")->required();
        c.add_option("--prestamo", prestamo_, "número del préstamo (con su clase y su hipoteca)");
        c.add_option("--recibo", recibo_, "recibo del préstamo (PMCC) y su periodo de cobro");
        c.add_option("--solicitud", solicitud_, "solicitud de préstamo (MSPS)");
        c.add_option("--garantia", garantia_, "garantía del préstamo (MSPG)");
        c.add_option("--vacacion", vacacion_, "año de las vacaciones del empleado (VAC)");
        c.add_option("--linea-concepto", concepto_,
                     "concepto de la línea del empleado en el movimiento del periodo (MLQ)");
        c.add_option("--solicitante", o_.solicitante, "documento del solicitante (SOL)");
        c.add_option("--proceso", o_.proceso,
                     "proceso de selección (con lo que se registró en él); con "
                     "--candidato");
        c.add_option("--candidato", o_.candidato,
                     "documento del candidato del proceso (sus estudios, habilidades, "
                     "experiencia y referencias)");
        c.add_option("--experiencia", o_.experiencia,
                     "número de la experiencia laboral del candidato o del solicitante (EXL)");
        c.add_option("--referencia", o_.referencia,
                     "número de la referencia del candidato o del solicitante (RFP)");
        c.add_option("--curso", o_.curso, "número del curso de capacitación (EHC)");
        c.add_option("--oficio", o_.oficio, "oficio de la descripción de cargo (OFI, OID)");
        c.add_option(
            "--indicador", o_.indicador,
            "indicador de la descripción de cargo (el de los campos del oficio sin opción)");
        c.add_option("--contrato-horas", o_.contrato_horas,
                     "contrato por horas del empleado (EMPH)");
        c.add_option("--asignatura", o_.asignatura,
                     "asignatura del contrato por horas (EMPM); con --contrato-horas");
        c.add_option("--pago-horas", o_.pago_horas,
                     "pago de la asignatura (EMPP); con --contrato-horas y --asignatura");
        c.add_option("--orden", o_.orden, "orden de pago (CIG) y su primer ítem (CIGD)");
        c.add_option("--documento-valor", o_.documento_valor,
                     "documento con valor y fechas (DCPT)");
        c.add_option("--politica", o_.politica,
                     "política cuya regla aplican los campos de cesantías y de retiro (PLX)");
        c.add_option("--salida", salida_, "archivo donde se escribe el documento");
    }

    std::string check() const override {
        std::string why, text;
        if (!host::not_blank("--empleado", empleado_, why)) return why;
        // The two sides differ when exactly one of the options is given; both or neither passes.
        if (o_.proceso.empty() != o_.candidato.empty()) {
            return "--proceso y --candidato se indican juntos";
        }
        // Both searches are made under a person's document number, which comes from one of these
        // two options.
        if ((!o_.experiencia.empty() || !o_.referencia.empty()) && o_.candidato.empty() &&
            o_.solicitante.empty()) {
            return "--experiencia y --referencia necesitan --candidato o --solicitante";
        }
        if (!o_.asignatura.empty() && o_.contrato_horas.empty()) {
            return "--asignatura necesita --contrato-horas";
        }
        // Testing the subject is enough: a payment with a subject but no contract has already been
        // refused by the test above. The message still names both, as the user needs both.
        if (!o_.pago_horas.empty() && o_.asignatura.empty()) {
            return "--pago-horas necesita --contrato-horas y --asignatura";
        }
        if (!o_.pago_horas.empty() &&
            o_.pago_horas.find_first_not_of("0123456789") != std::string::npos) {
            return "--pago-horas \"" + o_.pago_horas + "\" no es un número";
        }
        if (!vacacion_.empty() &&
            (vacacion_.size() != 4 ||
             vacacion_.find_first_not_of("0123456789") != std::string::npos)) {
            return "--vacacion \"" + vacacion_ + "\" no es un año AAAA";
        }
        // The template comes last, after the tests that need no file, so a wrong combination of
        // options is reported first.
        if (!template_text(plantilla_, text, why)) return why;
        return {};
    }

    int run(host::Session& s) override {
        if (const int refused = host::refused_without_command_rights("document", s.output))
            return refused;
        std::string why, text;
        Template t;
        // template_text parses into a Template of its own that it discards, so the text is parsed
        // again here to fill t. Either failure leaves its reason in why.
        if (!template_text(plantilla_, text, why) || !read_template(text, t, why)) {
            s.output.error(why);
            return 2;
        }
        // Declared before the employee and the records are read, and in scope until run() returns,
        // so they also cover the lookups made during the merge.
        rt::OpenedHere emp(EMP), msp(MSP), cmp(CMP), hip(HIP), pmcc(PMCC), pcpr(PCPR), msps(MSPS),
            mspg(MSPG), vac(VAC), mlq(MLQ), cpr(CPR);
        if (!position_employee(empleado_, s.output)) return 2;
        DocumentRecords records;
        // The employee must be in EMP before this call, because the other records are checked
        // against that code.
        if (!records.fetch(prestamo_, recibo_, solicitud_, garantia_, vacacion_, concepto_, o_,
                           why)) {
            s.output.error(why);
            return 2;
        }
        // The option that names the record of a code, when it was not given.
        const bool loan = !prestamo_.empty() || !recibo_.empty() || !garantia_.empty();
        // The function captures by reference, which holds because merge_template uses it before
        // run() returns. Codes arrive clipped and in upper case, so plain comparisons are enough.
        const auto unnamed = [&](const std::string& code) -> std::string {
            if ((code == "PMCC" || code == "PMCD" || code == "PCPR") && recibo_.empty()) {
                return "--recibo";
            }
            // A receipt or a guarantee counts as naming the loan, since fetch() takes the loan
            // number from them. With --recibo alone, an MSP field is therefore not listed for want
            // of --prestamo.
            if ((code == "MSP" || code == "CMP" || code == "HIP" || code == "MNDC") && !loan) {
                return "--prestamo";
            }
            if (code == "MSPS" && solicitud_.empty()) return "--solicitud";
            if (code == "MSPG" && garantia_.empty()) return "--garantia";
            if (code == "VAC" && vacacion_.empty()) return "--vacacion";
            if (code == "MLQ" && concepto_.empty()) return "--linea-concepto";
            if (code == "SOL" && o_.solicitante.empty()) return "--solicitante";
            // Testing the candidate alone is enough, as check() accepts it just together with the
            // process.
            if ((code == "SSL" || code == "PSL" || code == "CSL" || code == "SPV" ||
                 code == "SPE" || code == "SPEV" || code == "ESR" || code == "ITT" ||
                 code == "EHA" || code == "HAB") &&
                o_.candidato.empty()) {
                return "--proceso y --candidato";
            }
            if (code == "EXL" && o_.experiencia.empty()) return "--experiencia";
            if (code == "RFP" && o_.referencia.empty()) return "--referencia";
            if (code == "EHC" && o_.curso.empty()) return "--curso";
            if (code == "OID" && o_.oficio.empty()) return "--oficio";
            if (code == "IDD" && o_.indicador.empty()) return "--indicador";
            if (code == "EMPH" && o_.contrato_horas.empty()) return "--contrato-horas";
            if (code == "EMPM" && o_.asignatura.empty()) return "--asignatura";
            if (code == "EMPP" && o_.pago_horas.empty()) return "--pago-horas";
            if (code == "CIG" && o_.orden.empty()) return "--orden";
            if (code == "DCPT" && o_.documento_valor.empty()) return "--documento-valor";
            // A code without an entry above, such as EMP, is listed as missing just when its text
            // carries the not-found phrase.
            return {};
        };
        // The records object outlives the merge, so its position() can be called for each field.
        // The indicator serves the OID fields that name no option of their own.
        return merge_template(
            s, t, salida_, [&] { records.position(); }, unnamed, o_.indicador);
    }

  private:
    std::string plantilla_, empleado_, prestamo_, recibo_, solicitud_, garantia_, vacacion_,
        concepto_, salida_;
    OtherRecords o_;
};

// The command classes sit in an unnamed namespace, so these objects are what ties them to the
// host. Nothing reads the variables; a new command needs a line of its own here.
const host::Registration<Words> words_registered;
const host::Registration<MergeField> merge_field_registered;
const host::Registration<Certificate> certificate_registered;
const host::Registration<Document> document_registered;

}  // namespace
