// nomina barcode: the GS1-128 barcode of a payment coupon: the line people read, the symbol
// values, the text of the barcode font and its check; its drawing as SVG or PNG.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "common/documents.h"
#include "host/barcode_drawing.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace {

// The coupon's value: whole pesos, at most fifteen digits.
const host::AmountRule kCouponValue{0, true, 1e15};

// Accepts one or more ASCII digits and nothing else, so signs, spaces, points and commas all fail.
bool digits_commands_barcode(const std::string& s) {
    // Without this test the loop would have nothing to reject and an empty option value would pass
    // as digits.
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Writes each byte as two uppercase hex digits with a space between bytes: the bytes 0x41 0xCA
// give "41 CA". Empty input gives an empty string.
std::string hex_bytes(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // A plain char may be signed, so a byte above 0x7F could turn negative and index outside
        // the hex table; the cast keeps both halves within 0 to 15.
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// The options are kept as text, exactly as typed. check() vets that text and run() builds the
// coupon from it without testing the digits or the date again, so a new rule for an option belongs
// in check().
class Barcode final : public host::Command {
  public:
    Barcode()
        : Command({"barcode",
                   host::Stage::Documents,
                   40,
                   "el código de barras GS1-128 del cupón de pago de un recibo: su línea "
                   "legible, el texto de la fuente y su dibujo SVG o PNG",
                   "Nomina:CodigoBarras",
                   {host::common_library()}}) {}

    std::string example() const override {
        return "nomina barcode --db empresa.db --referencia 26122401 --valor 00100000 "
               "--fecha 20261231 --svg cupon.svg";
    }

    void declare(CLI::App& c) override {
        c.add_option("--referencia", referencia_, "referencia del cupón (dígitos)")->required();
        // The digits the coupon's code carries, leading zeros and all: no amount to read.
        c.add_option("--valor", valor_, "valor a pagar (dígitos, sin separadores)")->required();
        host::add_date_option(c, fecha_, "fecha límite de pago AAAAMMDD")->required();
        auto* svg = c.add_option("--svg", svg_, "archivo SVG donde se dibuja el código");
        auto* png = c.add_option("--png", png_, "archivo PNG donde se dibuja el código");
        // The parser refuses both options together. check() and run() rely on this when they take
        // svg_ if it is set and png_ otherwise.
        svg->excludes(png);
        c.add_flag("--json", json_, "el resultado en JSON por la salida estándar");
    }

    // Returns the message of the first rule broken, or an empty string when the options are
    // acceptable.
    std::string check() const override {
        if (!digits_commands_barcode(referencia_)) {
            return "--referencia \"" + referencia_ + "\" debe tener solo dígitos";
        }
        if (!digits_commands_barcode(valor_))
            return "--valor \"" + valor_ + "\" debe tener solo dígitos";
        // Its digits a peso amount as every command reads one (at most fifteen digits).
        std::string why;
        // Only needed for the range test and then dropped: run() passes on valor_ itself, so
        // "00100000" keeps its eight digits instead of becoming 100000.
        double amount = 0;
        if (!host::read_amount_option("--valor", valor_, kCouponValue, amount, why)) return why;
        // The length test must come first, because substr(6, 2) throws on a text shorter than six
        // characters. "20261231" is handed to iso_date as "2026-12-31"; whatever it leaves in why
        // is replaced by the message below.
        if (fecha_.size() != 8 || !digits_commands_barcode(fecha_) ||
            !host::iso_date(
                fecha_.substr(0, 4) + "-" + fecha_.substr(4, 2) + "-" + fecha_.substr(6, 2), why)) {
            return "--fecha \"" + fecha_ + "\" no es una fecha AAAAMMDD";
        }
        const std::string& file = svg_.empty() ? png_ : svg_;
        if (!file.empty()) {
            const std::filesystem::path p(file);
            // A bare name such as "cupon.svg" has no parent path, so the current folder is tested
            // instead.
            const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
            std::error_code ec;
            // The overload with an error code does not throw; a folder that cannot be examined
            // counts as missing.
            if (!std::filesystem::is_directory(dir, ec)) {
                return "la carpeta " + dir.string() + " de " + file + " no existe";
            }
        }
        return {};
    }

    bool json() const override { return json_; }

    int run(host::Session& s) override {
        CouponGroupIds coupon;
        coupon.REFERENCIA = referencia_;
        coupon.VALOR = valor_;
        coupon.FECHA = fecha_;
        documents::coupon_parameters(coupon);
        const documents::CouponBarcode b = documents::coupon_barcode(coupon, true);
        // Tested before anything is drawn or printed, so a rejected coupon leaves neither a file
        // nor partial results.
        if (!b.ok) {
            return s.output.failure(
                "los datos del cupón no forman un código de barras (vea la "
                "traza)");
        }
        const std::string readable = documents::coupon_readable(coupon);
        const std::string bytes = documents::barcode_font_bytes(b.text);
        std::string values;
        for (const int v : b.values) {
            if (!values.empty()) values += ' ';
            // Value 102 is the Code 128 function character FNC1, shown by name in the text
            // listing; the JSON keeps the number.
            values += v == 102 ? std::string("FNC1") : std::to_string(v);
        }
        const std::string file = svg_.empty() ? png_ : svg_;
        std::string why;
        // The option used, not the file's extension, decides the PNG flag. Drawing comes before
        // any output, so a failure here reports only its reason.
        if (!file.empty() &&
            !host::draw_barcode(documents::coupon_gs1_data(coupon), file, !png_.empty(), why)) {
            return s.output.failure(why);
        }
        if (json_) {
            // The ordered type keeps the keys in the order written here. "dibujo" is an empty
            // string when no drawing was requested.
            s.output.document(nlohmann::ordered_json{{"legible", readable},
                                                     {"datos", b.data},
                                                     {"pares", b.values.size()},
                                                     {"valores", b.values},
                                                     {"bytes", hex_bytes(bytes)},
                                                     {"simbolos", bytes.size()},
                                                     {"suma", b.sum},
                                                     {"control", b.check},
                                                     {"dibujo", file}});
            return 0;
        }
        std::ostream& out = s.output.results();
        out << "Línea legible: " << readable << "\n";
        out << "Datos: " << b.data << " (" << b.data.size() << " caracteres, " << b.values.size()
            << " pares)\n";
        out << "Valores: " << values << "\n";
        out << "Texto de la fuente (" << bytes.size() << " símbolos): " << hex_bytes(bytes) << "\n";
        out << "Control: " << rt::trim(rt::format_number(static_cast<double>(b.sum), "@N12"))
            << " mod 103 = " << b.check << "\n";
        // This notice goes to text(), apart from the results() stream that carries the barcode's
        // data.
        if (!file.empty()) s.output.text() << "Dibujo escrito en " << file << "\n";
        return 0;
    }

  private:
    std::string referencia_, valor_, fecha_, svg_, png_;
    bool json_ = false;
};

const host::Registration<Barcode> registered_commands_barcode;

}  // namespace
